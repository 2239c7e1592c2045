import { describe, expect, it } from "vitest";
import { changedLineIndices, parseDiffLines } from "./parseDiffLines";

describe("parseDiffLines", () => {
  it("gives one line per hunk line, the row number being the line index", () => {
    const hunk = "@@ -1,3 +1,3 @@ fn()\n a\n-b\n+B\n\\ No newline at end of file\n\n c\r";
    expect(parseDiffLines(hunk)).toEqual([
      { kind: "hunk", text: "@@ -1,3 +1,3 @@ fn()" },
      { kind: "context", text: "a" },
      { kind: "remove", text: "b" },
      { kind: "add", text: "B" },
      { kind: "context", text: "\\ No newline at end of file" },
      { kind: "context", text: "" },
      { kind: "context", text: "c\r" },
    ]);
  });

  it("reads dashes and plus signs after the marker as text", () => {
    expect(parseDiffLines("@@ -1 +1 @@\n---x\n+++y")).toEqual([
      { kind: "hunk", text: "@@ -1 +1 @@" },
      { kind: "remove", text: "--x" },
      { kind: "add", text: "++y" },
    ]);
  });
});

describe("changedLineIndices", () => {
  it("lists the added and removed rows in ascending order", () => {
    expect([...changedLineIndices("@@ -1,3 +1,3 @@\n a\n-b\n+B\n c\n+d")]).toEqual([2, 3, 5]);
    expect(changedLineIndices("@@ -1 +1 @@\n a").size).toBe(0);
  });
});
