import { describe, expect, it } from "vitest";
import {
  canvasHeight,
  canvasWidth,
  edgeInRange,
  edgeJitter,
  edgePath,
  laneColor,
  laneX,
  rowY,
  rowsNear,
  textColumnX,
} from "./geometry";

describe("lanes and rows", () => {
  it.each([
    [0, "var(--lane-1)"],
    [7, "var(--lane-8)"],
    [8, "var(--lane-1)"],
    [13, "var(--lane-6)"],
  ])("lane %i is drawn in %s", (lane, color) => expect(laneColor(lane)).toBe(color));

  it("places lane and row centres and sizes the canvas", () => {
    expect([laneX(0), laneX(2), rowY(0), rowY(3)]).toEqual([24, 88, 30, 210]);
    expect(canvasWidth(3)).toBe(24 + 96 + 420);
    expect(textColumnX(3)).toBe(24 + 96 + 20);
    expect(canvasHeight(0)).toBe(120);
    expect(canvasHeight(1)).toBe(120);
    expect(canvasHeight(10)).toBe(660);
  });
});

describe("edgeJitter", () => {
  it("is FNV-1a modulo 1000 over the text's code units", () => {
    expect(edgeJitter("")).toBe(0.261); // 2166136261
    expect(edgeJitter("a")).toBe(0.22); // 0xe40c292c = 3826002220
    expect(edgeJitter("foobar")).toBe(0.72); // 0xbf9cf968 = 3214735720
  });

  it("stays within 0 and 0.999 and is the same on every call", () => {
    for (let i = 0; i < 2000; i++) {
      const text = `${i.toString(16).repeat(5)}->${(i * 7919).toString(36)}`;
      const j = edgeJitter(text);
      expect(j).toBeGreaterThanOrEqual(0);
      expect(j).toBeLessThanOrEqual(0.999);
      expect(edgeJitter(text)).toBe(j);
    }
  });
});

describe("edgePath", () => {
  const bendOf = (from: string, to: string) => (edgeJitter(`${from}->${to}`) - 0.5) * 9;

  it("bends a same-lane edge with one quadratic control point", () => {
    const bend = bendOf("aaa", "bbb");
    expect(edgePath({ from: "aaa", to: "bbb", fromLane: 1, fromRow: 0, toLane: 1, toRow: 2 })).toBe(
      `M 56 30 Q ${56 + bend} 90 56 150`,
    );
  });

  it("crosses lanes with a cubic curve whose control points sit at mid-height", () => {
    const bend = bendOf("c1", "p1");
    expect(edgePath({ from: "c1", to: "p1", fromLane: 0, fromRow: 1, toLane: 2, toRow: 2 })).toBe(
      `M 24 90 C ${24 + bend * 0.5} 120, ${88 - bend * 0.5} 120, 88 150`,
    );
  });

  it("keeps every bend between -4.5 and 4.491", () => {
    for (let i = 0; i < 500; i++) {
      const bend = bendOf(`c${i}`, `p${i * 31}`);
      expect(bend).toBeGreaterThanOrEqual(-4.5);
      expect(bend).toBeLessThanOrEqual(4.491 + 1e-9);
    }
  });
});

describe("rows near the visible part", () => {
  it("covers the visible rows and the overscan, in blocks, within the list", () => {
    const r = rowsNear(6000, 6600, 3000, 600);
    expect(r.first).toBeLessThanOrEqual(Math.floor((6000 - 600 - 30) / 60));
    expect(r.end).toBeGreaterThanOrEqual(Math.ceil((6600 + 600) / 60));
    expect(r.end - r.first).toBeLessThan(60);
    expect(rowsNear(-500, 300, 4, 600)).toEqual({ first: 0, end: 4 });
    expect(rowsNear(90000, 91000, 30, 600)).toEqual({ first: 30, end: 30 });
  });

  it("keeps an edge whose span crosses the range", () => {
    const range = { first: 40, end: 80 };
    const edge = (fromRow: number, toRow: number) => ({ from: "a", to: "b", fromLane: 0, fromRow, toLane: 0, toRow });
    expect(edgeInRange(edge(10, 500), range)).toBe(true);
    expect(edgeInRange(edge(79, 81), range)).toBe(true);
    expect(edgeInRange(edge(10, 39), range)).toBe(false);
    expect(edgeInRange(edge(80, 90), range)).toBe(false);
  });
});
