// Commit hashes in the "what happened" panel: shown short, full on hover and
// when copied. A hash is a whole word of 40 or 64 hex digits.

export const shortHashLength = 7;

const fullHash = /\b(?:[0-9a-f]{64}|[0-9a-f]{40})\b/g;
const shortHashWord = new RegExp(`\\b[0-9a-f]{${shortHashLength}}\\b`, "g");

export interface TextPart {
  text: string;
  // The full hash when `text` is its short form.
  hash?: string;
}

// The text cut at each full hash, which becomes its short form.
export function hashParts(text: string): TextPart[] {
  const parts: TextPart[] = [];
  let at = 0;
  for (const match of text.matchAll(fullHash)) {
    const start = match.index ?? 0;
    if (start > at) parts.push({ text: text.slice(at, start) });
    parts.push({ text: match[0].slice(0, shortHashLength), hash: match[0] });
    at = start + match[0].length;
  }
  if (at < text.length || parts.length === 0) parts.push({ text: text.slice(at) });
  return parts;
}

export function shortenHashes(text: string): string {
  return hashParts(text)
    .map((part) => part.text)
    .join("");
}

// Every full hash that the texts hold.
export function fullHashesIn(texts: readonly string[]): string[] {
  return [...new Set(texts.flatMap((text) => [...text.matchAll(fullHash)].map((m) => m[0])))];
}

// Copied text with each short hash written out, when exactly one of `hashes` begins with it.
export function expandShortHashes(text: string, hashes: readonly string[]): string {
  return text.replace(shortHashWord, (short) => {
    const matches = hashes.filter((hash) => hash.startsWith(short));
    return matches.length === 1 ? matches[0] : short;
  });
}
