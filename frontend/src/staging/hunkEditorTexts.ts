// The hunk line editor's own texts.

export const unstagedNote =
  "every added/removed line has its own checkbox. uncheck what you don't want, then stage or discard just what's checked.";
export const stagedNote =
  "nothing unstaged here, these lines are already staged (probably from undoing a commit). uncheck what you don't want, then unstage just what's checked.";

export function wholeFileText(staged: boolean, submodule = false): string {
  const what = submodule
    ? "this is a submodule, a repository of its own: git records only which commit it's on, never its lines. "
    : 'this file changed, but it can\'t be split into parts. it\'s likely binary (an image, a compiled file, .DS_Store...), which git only tracks as "changed" or not, never line by line. ';
  return what + (staged ? "unstage the whole file instead:" : "stage or discard the whole file instead:");
}

export function noHunksText(staged: boolean): string {
  return staged ? "nothing staged left to split up in this file." : "nothing unstaged left to split up in this file.";
}

// "{selected}/{changed} line{s}", plural unless the changed count is 1.
export function lineCount(selected: number, changed: number): string {
  return `${selected}/${changed} line${changed === 1 ? "" : "s"}`;
}

export function partLabel(part: number, count: number): string {
  return `part ${part + 1} of ${count}`;
}

export function discardWholeMessage(path: string, submodule = false): string {
  if (submodule)
    return `this puts the submodule "${path}" back on the commit this repository records for it. its own files must have no changes.`;
  return `this throws away every unstaged change in "${path}". it can't be brought back.`;
}

export function discardLinesMessage(selected: number, changed: number, path: string): string {
  return `this throws away ${lineCount(selected, changed)} in "${path}". it can't be brought back.`;
}
