// One hunk's lines as the hunk line editor shows them. A line's position in
// the list (its row number) is the line index the line commands take: the
// "@@" line is 0 and every line counts, so nothing may be left out here.

export type DiffLineKind = "hunk" | "add" | "remove" | "context";

export interface DiffLine {
  kind: DiffLineKind;
  text: string;
}

export function parseDiffLines(hunk: string): DiffLine[] {
  return hunk.split("\n").map((line): DiffLine => {
    if (line.startsWith("@@")) return { kind: "hunk", text: line };
    if (line.startsWith("+")) return { kind: "add", text: line.slice(1) };
    if (line.startsWith("-")) return { kind: "remove", text: line.slice(1) };
    // git's "\ No newline at end of file" keeps its backslash.
    return { kind: "context", text: line.startsWith(" ") ? line.slice(1) : line };
  });
}

// The row numbers of the added and removed lines, ascending.
export function changedLineIndices(hunk: string): Set<number> {
  const rows = new Set<number>();
  parseDiffLines(hunk).forEach((line, row) => {
    if (line.kind === "add" || line.kind === "remove") rows.add(row);
  });
  return rows;
}
