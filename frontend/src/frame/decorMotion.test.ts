import { describe, expect, it } from "vitest";
import { haloAt, haloLooksDifferent, type HaloLook } from "../graph/CommitRow";
import { nodeScale, sparkAt } from "../repo/WelcomeArt";
import { DECOR_FRAME_MS, keyframeAt, pathSampler } from "./decorClock";
import { easeInOut, stepAt, steps } from "./steppedAnimation";

describe("decorative motion", () => {
  it("eases like framer-motion's easeInOut", () => {
    expect(easeInOut(0)).toBeCloseTo(0, 5);
    expect(easeInOut(0.5)).toBeCloseTo(0.5, 5);
    expect(easeInOut(1)).toBeCloseTo(1, 5);
    expect(easeInOut(0.25)).toBeLessThan(0.25);
  });

  it("reads keyframes with easing inside each segment", () => {
    expect(keyframeAt([0, 0.5, 1], [0, 0.9, 0], 0.25, (t) => t)).toBeCloseTo(0.45);
    expect(keyframeAt([0, 0.5, 1], [0, 0.9, 0], 0.5, easeInOut)).toBeCloseTo(0.9);
    expect(keyframeAt([0, 1], [2, 4], 7, easeInOut)).toBe(4);
  });

  it("places points evenly along a curve, from its start to its end", () => {
    const at = pathSampler("M 24 30 C 26 60, 54 60, 56 90");
    expect(at(0)).toEqual([24, 30]);
    expect(at(1)[0]).toBeCloseTo(56);
    expect(at(1)[1]).toBeCloseTo(90);
    const line = pathSampler("M 0 0 Q 0 50 0 100");
    expect(line(0.25)[1]).toBeCloseTo(25, 0);
    expect(line(0.5)[1]).toBeCloseTo(50, 0);
  });

  it("steps a drift only where its rounded value changes, and reads it back, also backwards", () => {
    const list = steps([0, 30, -20, 0], 22000, easeInOut, 4);
    expect(list[0]).toEqual({ at: 0, value: 0 });
    for (let i = 1; i < list.length; i++) expect(Math.abs(list[i].value - list[i - 1].value)).toBe(4);
    expect(Math.max(...list.map((s) => s.value))).toBe(28);
    expect(stepAt(list, { period: 22000 }, 22000 / 3).value).toBe(28);
    expect(stepAt(list, { period: 22000, delay: 1000 }, 500).value).toBe(0);
    const forward = stepAt(list, { period: 22000, alternate: true }, 5000).value;
    expect(stepAt(list, { period: 22000, alternate: true }, 44000 - 5000).value).toBe(forward);
  });

  it("pops a welcome-art node from its delay and rests 2.2 s between pops", () => {
    expect(nodeScale(500, 605)).toBe(0);
    expect(nodeScale(605, 605)).toBe(0);
    expect(nodeScale(605 + 0.28 * 2600, 605)).toBeCloseTo(1.25);
    expect(nodeScale(605 + 3000, 605)).toBe(1);
    expect(nodeScale(605 + 4800, 605)).toBe(0);
  });

  it("runs a welcome-art spark every 3.2 s from its start, brightest halfway", () => {
    expect(sparkAt(100, 1100).opacity).toBe(0);
    expect(sparkAt(1100 + 1600, 1100)).toEqual({ along: 0.5, opacity: expect.closeTo(0.9) });
    expect(sparkAt(1100 + 3200 + 800, 1100).along).toBeCloseTo(0.25);
  });

  it("grows the HEAD halo to 1.6 times while it fades out, every 2.2 s", () => {
    expect(haloAt(0)).toEqual({ scale: 1, opacity: 0.55 });
    expect(haloAt(1100).scale).toBeCloseTo(1.3);
    expect(haloAt(2199).opacity).toBeCloseTo(0, 2);
    expect(haloAt(2200)).toEqual({ scale: 1, opacity: 0.55 });
  });

  it("redraws the halo only when it looks different, and never falls visibly behind", () => {
    let shown: HaloLook | null = null;
    let drawn = 0;
    const frames = Math.round((3 * 2200) / DECOR_FRAME_MS);
    for (let i = 0; i < frames; i++) {
      const look = haloAt(i * DECOR_FRAME_MS);
      if (haloLooksDifferent(shown, look)) {
        shown = look;
        drawn += 1;
      }
      // The ring shown is within 0.4 px and three hundredths of opacity of where it stands.
      expect(Math.abs(look.opacity - shown!.opacity)).toBeLessThan(0.03);
      expect(Math.abs(look.scale - shown!.scale) * 12.5).toBeLessThan(0.4);
    }
    expect(drawn).toBeLessThan(frames * 0.5);
    // A new pulse starts small and bright at once.
    expect(haloLooksDifferent(haloAt(2199), haloAt(2200))).toBe(true);
  });
});
