import { describe, expect, it } from "vitest";
import { artEdgeDelay, artNodeDelay, welcomeArtEdges, welcomeArtNodes } from "./openScreenData";

describe("welcome drawing timing", () => {
  it("staggers the edges", () => {
    expect(welcomeArtEdges.map((_, i) => artEdgeDelay(i))).toEqual(
      [0.15, 0.31, 0.47, 0.63, 0.79, 0.95, 1.11].map((d) => expect.closeTo(d, 9)),
    );
  });

  it("shows each node when its incoming edge is seven tenths drawn", () => {
    const delays = Object.fromEntries(welcomeArtNodes.map((n) => [n.id, artNodeDelay(n.id)]));
    const expected = { root: 0.1, fork: 0.605, midL: 0.765, tipL: 0.925, midR: 1.085, tipR: 1.245, twigL: 1.405, twigR: 1.565 };
    for (const [id, delay] of Object.entries(expected)) expect(delays[id]).toBeCloseTo(delay, 9);
  });

  it("joins every edge to the places of its nodes", () => {
    const at = Object.fromEntries(welcomeArtNodes.map((n) => [n.id, [n.x, n.y]]));
    for (const edge of welcomeArtEdges) {
      expect(edge.start).toEqual(at[edge.from]);
      expect(edge.end).toEqual(at[edge.to]);
    }
  });
});
