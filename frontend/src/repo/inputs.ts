// What the open screen and the identity form make of typed text.

const edgeWhiteSpace = /^\p{White_Space}+|\p{White_Space}+$/gu;

// Removes Unicode White_Space at both ends (String.prototype.trim differs on NEL and BOM).
export function trimWhiteSpace(text: string): string {
  return text.replace(edgeWhiteSpace, "");
}

export function isBlank(text: string): boolean {
  return trimWhiteSpace(text) === "";
}

// The repository path to open for a typed path, or null when nothing was typed.
export function typedRepoPath(input: string): string | null {
  const path = trimWhiteSpace(input);
  return path === "" ? null : path;
}

// The remote to link when initialising: the trimmed text, or null for none.
export function initRemoteUrlOf(input: string): string | null {
  const url = trimWhiteSpace(input);
  return url === "" ? null : url;
}
