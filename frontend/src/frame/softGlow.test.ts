import { describe, expect, it } from "vitest";
import { blurredDiscCoverage, blurredDiscGradient, blurredStrokeBands, blurredStrokeCoverage, erf } from "./softGlow";

describe("soft glow profiles", () => {
  it("computes the error function", () => {
    for (const [x, want] of [[0, 0], [0.5, 0.5205], [1, 0.8427], [-1, -0.8427], [3, 0.99998]])
      expect(erf(x)).toBeCloseTo(want, 4);
  });

  it("blurs a disc: full inside a large disc, half at its rim, nothing far out", () => {
    expect(blurredDiscCoverage(210, 9, 0)).toBeCloseTo(1, 3);
    expect(blurredDiscCoverage(210, 9, 210)).toBeCloseTo(0.5, 1);
    expect(blurredDiscCoverage(210, 90, 210 + 270)).toBeLessThan(0.01);
    // A disc small against its blur never reaches full strength.
    expect(blurredDiscCoverage(7, 3, 0)).toBeLessThan(1);
    expect(blurredDiscCoverage(7, 3, 0)).toBeGreaterThan(0.9);
  });

  it("makes gradient stops that fall from the centre to nothing at three deviations past the rim", () => {
    const { extent, stops } = blurredDiscGradient(210, 90);
    expect(extent).toBe(480);
    expect(stops[0].offset).toBe(0);
    expect(stops.at(-1)).toEqual({ offset: 1, opacity: 0 });
    for (let i = 1; i < stops.length; i++) expect(stops[i].opacity).toBeLessThanOrEqual(stops[i - 1].opacity);
  });

  it("lays nested strokes whose overlap follows a blurred stroke's halo", () => {
    const bands = blurredStrokeBands(9, 4.5, 5);
    expect(bands.map((b) => b.width)).toEqual([36, 30.6, 25.2, 19.8, 14.4].map((w) => expect.closeTo(w, 6)));
    // Composite coverage in the middle of each ring against the blur's own.
    for (let k = 0; k < bands.length; k++) {
      const inner = k + 1 < bands.length ? bands[k + 1].width / 2 : 4.5;
      const middle = (inner + bands[k].width / 2) / 2;
      const through = bands.slice(0, k + 1).reduce((t, b) => t * (1 - b.opacity), 1);
      expect(1 - through).toBeCloseTo(blurredStrokeCoverage(9, 4.5, middle), 1);
    }
  });
});
