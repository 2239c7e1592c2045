// git's rules for a branch name, checked in a fixed order; the first rule
// that applies gives the message. The name arrives trimmed and non-empty.

const WHITE_SPACE = /[\s\u0085\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]/u;
// Control characters (0-31, 127) and the characters git reserves for
// revision syntax and patterns.
// eslint-disable-next-line no-control-regex
const FORBIDDEN = /[\u0000-\u001f\u007f~^:?*[\\]/;

const rules: readonly [(name: string) => boolean, string][] = [
  [(n) => n.startsWith("-"), "can't start with a dash."],
  [(n) => n.startsWith("/") || n.endsWith("/"), "can't start or end with a slash."],
  [(n) => n.endsWith("."), "can't end with a dot."],
  [(n) => n === "@", 'can\'t be just "@".'],
  [(n) => WHITE_SPACE.test(n), "can't contain spaces."],
  [(n) => n.includes(".."), 'can\'t contain "..".'],
  [(n) => n.includes("@{"), 'can\'t contain "@{".'],
  [(n) => n.includes("//"), "can't contain two slashes in a row."],
  [(n) => FORBIDDEN.test(n), "can't contain spaces or the characters ~ ^ : ? * [ \\"],
  [
    (n) => n.split("/").some((part) => part.startsWith(".") || part.endsWith(".lock")),
    'no part between slashes can start with a dot or end with ".lock".',
  ],
];

export function validateBranchName(name: string): string | null {
  for (const [applies, message] of rules) if (applies(name)) return message;
  return null;
}
