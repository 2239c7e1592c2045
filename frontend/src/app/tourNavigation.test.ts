import { describe, expect, it } from "vitest";
import { tourStepTarget } from "./tourNavigation";

const steps = [{ tab: "graph" as const }, {}, { tab: "commit" as const }];

describe("tourStepTarget", () => {
  it.each([
    [-1, null],
    [0, { step: 0, tab: "graph" }],
    [1, { step: 1, tab: null }],
    [2, { step: 2, tab: "commit" }],
    [3, { step: 3, tab: null }], // the closing card
  ])("step %i", (index, expected) => {
    expect(tourStepTarget(index, steps)).toEqual(expected);
  });
});
