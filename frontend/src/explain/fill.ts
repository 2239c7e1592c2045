import type { JsonObject } from "../bridge/types";

// Every placeholder is replaced in one pass over the template, so text brought in by a
// value (a branch named "{target}", say) is never expanded again.
const placeholder = /\{([^{}]*)\}/g;

function replacePlaceholders(text: string, values: Readonly<Record<string, string>>): string {
  return text.replace(placeholder, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(values, name) ? values[name] : whole,
  );
}

export function pluralSuffix(n: number): string {
  return n === 1 ? "" : "s";
}

// Fills {key} for every key of vars; placeholders without an entry stay as they are.
export function fillTemplate(text: string, vars: Readonly<Record<string, unknown>>): string {
  const values: Record<string, string> = {};
  for (const [key, value] of Object.entries(vars)) values[key] = String(value);
  return replacePlaceholders(text, values);
}

// A data value as text; only an absent or null value takes the default (an empty text stays empty).
export function dataText(data: JsonObject, key: string, fallback: string): string {
  const value = data[key];
  return value === undefined || value === null ? fallback : String(value);
}

export function explanationValues(n: number, data: JsonObject): Record<string, string> {
  return {
    n: String(n),
    s: pluralSuffix(n),
    remote: dataText(data, "remote", "the remote"),
    branch: dataText(data, "branch", "the current branch"),
    from: dataText(data, "from", "its starting point"),
    target: dataText(data, "target", "the chosen commit"),
  };
}

// Fills {n}, {s}, {remote}, {branch}, {from} and {target}; extra adds further placeholders
// to the same single pass.
export function fillExplanation(
  text: string,
  n: number,
  data: JsonObject,
  extra: Readonly<Record<string, string>> = {},
): string {
  return replacePlaceholders(text, { ...explanationValues(n, data), ...extra });
}

// Unicode White_Space at both ends (String.prototype.trim differs on U+0085 and U+FEFF).
const whiteSpace = "[\\u0009-\\u000D\\u0020\\u0085\\u00A0\\u1680\\u2000-\\u200A\\u2028\\u2029\\u202F\\u205F\\u3000]";
const edgeWhiteSpace = new RegExp(`^${whiteSpace}+|${whiteSpace}+$`, "g");

export function trimWhiteSpace(text: string): string {
  return text.replace(edgeWhiteSpace, "");
}
