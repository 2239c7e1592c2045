import { describe, expect, it } from "vitest";
import { carrySelection, selectAllLines, toggleLine } from "./hunkSelection";

const one = "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c";
const two = "@@ -9,2 +9,2 @@\n x\n-y\n+Y";
const sorted = (rows: ReadonlySet<number> | undefined) => [...(rows ?? [])];

describe("hunk selection", () => {
  it("starts with every changed line of every part checked", () => {
    const selection = selectAllLines([one, two]);
    expect(sorted(selection.get(0))).toEqual([2, 3]);
    expect(sorted(selection.get(1))).toEqual([2, 3]);
  });

  it("toggles a row on new copies, adding at the end", () => {
    const before = selectAllLines([one]);
    const off = toggleLine(before, 0, 2);
    expect(sorted(off.get(0))).toEqual([3]);
    expect(sorted(before.get(0))).toEqual([2, 3]);
    expect(sorted(toggleLine(off, 0, 2).get(0))).toEqual([3, 2]);
    expect(sorted(toggleLine(new Map(), 1, 4).get(1))).toEqual([4]);
  });

  it("keeps the checks of a part that reads the same after a reload, wherever it now stands", () => {
    const checks = toggleLine(selectAllLines([one, two]), 1, 2);
    const changedOne = one.replace("+B", "+BB");
    const after = carrySelection([one, two], checks, [two, changedOne]);
    expect(sorted(after.get(0))).toEqual([3]);
    expect(sorted(after.get(1))).toEqual([2, 3]);
  });
});
