import { describe, expect, it } from "vitest";
import { estimatedPartHeight, PART_GAP, partOffsets, partsLeaving, partsNear, roomOf } from "./partWindow";

// A small fixed-seed generator (mulberry32), so every run sees the same cases.
function generator(seed: number) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe("partOffsets", () => {
  it("stacks the parts with a gap between two, and ends at the last part's bottom", () => {
    expect(partOffsets([100, 50, 20])).toEqual([0, 100 + PART_GAP, 150 + 2 * PART_GAP, 170 + 2 * PART_GAP]);
    expect(partOffsets([])).toEqual([0]);
  });
});

describe("estimatedPartHeight", () => {
  it("grows by one line height per line", () => {
    expect(estimatedPartHeight("@@ -1 +1 @@\n-a\n+b") - estimatedPartHeight("@@ -1 +1 @@")).toBe(2 * 19);
  });
});

describe("partsNear", () => {
  it("takes every part that meets the widened view, and nothing beyond a block either side", () => {
    const random = generator(40);
    for (let round = 0; round < 500; round++) {
      const count = Math.floor(random() * 60);
      const heights = Array.from({ length: count }, () => 40 + Math.floor(random() * 900));
      const offsets = partOffsets(heights);
      const total = offsets[count];
      const top = random() * (total + 2000) - 1000;
      const bottom = top + random() * 1500;
      const overscan = random() * 800;
      const { first, end } = partsNear(offsets, top, bottom, overscan);

      // The model: a part is near when its box meets [top - overscan, bottom + overscan).
      const near = heights.map((h, i) => offsets[i] + h > top - overscan && offsets[i] < bottom + overscan);
      const nearParts = near.flatMap((n, i) => (n ? [i] : []));
      expect(0 <= first && first <= end && end <= count).toBe(true);
      for (const part of nearParts) expect(part >= first && part < end).toBe(true);
      // Widened to blocks of four, no further.
      expect(first % 4).toBe(0);
      if (end !== count) expect(end % 4).toBe(0);
      if (nearParts.length > 0) {
        expect(nearParts[0] - first).toBeLessThan(4);
        expect(end - 1 - nearParts[nearParts.length - 1]).toBeLessThan(4);
      } else expect(end - first).toBeLessThan(4);
    }
  });
});

describe("roomOf", () => {
  it("spans from the first part's top to the last one's bottom", () => {
    const offsets = partOffsets([100, 50, 20, 30]);
    expect(roomOf(offsets, 0, 2)).toBe(150 + PART_GAP);
    expect(roomOf(offsets, 1, 4)).toBe(100 + 2 * PART_GAP);
    expect(roomOf(offsets, 0, 4)).toBe(offsets[4]);
  });
});

describe("partsLeaving", () => {
  it("takes the drawn parts that are gone, each before the next part that stays", () => {
    const selection = new Map([[1, new Set([2])]]);
    const gone = partsLeaving(["a", "b", "c", "d", "e"], { first: 1, end: 4 }, new Set(["a", "d", "x"]), selection);
    expect(gone).toEqual([
      { hunk: "b", part: 1, count: 5, selected: new Set([2]), before: "d" },
      { hunk: "c", part: 2, count: 5, selected: undefined, before: "d" },
    ]);
    expect(partsLeaving(["a", "b"], { first: 0, end: 2 }, new Set(["a"]), new Map())[0].before).toBeNull();
  });
});
