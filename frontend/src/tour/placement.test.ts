import { describe, expect, it } from "vitest";
import { placeTourCard } from "./placement";

describe("placeTourCard", () => {
  it("puts the card below an anchor near the top, with the arrow under the anchor's centre", () => {
    const p = placeTourCard({ top: 10, left: 100, width: 200, height: 30 }, 1200, 800);
    expect(p.spotlight).toEqual({ top: 2, left: 92, width: 216, height: 46 });
    expect(p.side).toBe("below");
    expect(p.top).toBe(2 + 46 + 16);
    expect(p.left).toBe(14); // centre 200 - 190 = 10, held at 14
    expect(p.arrowLeft).toBe(200 - 14);
    expect(p.maxHeight).toBe(520);
  });

  it("puts the card above an anchor near the bottom, using the maximum height", () => {
    const p = placeTourCard({ top: 700, left: 500, width: 100, height: 40 }, 1200, 800);
    expect(p.side).toBe("above");
    expect(p.top).toBe(692 - 16 - 520);
    expect(p.left).toBe(550 - 190);
    expect(p.arrowLeft).toBe(190);
  });

  it("keeps the arrow 20 px from the card's ends", () => {
    expect(placeTourCard({ top: 10, left: 1180, width: 10, height: 10 }, 1200, 800).arrowLeft).toBe(360);
    expect(placeTourCard({ top: 10, left: 0, width: 4, height: 10 }, 1200, 800).arrowLeft).toBe(20);
  });

  it("a narrow window puts the left edge at W - 394 even below the margin", () => {
    expect(placeTourCard({ top: 10, left: 100, width: 50, height: 10 }, 400, 800).left).toBe(6);
  });

  it("ties go below", () => {
    const H = 800;
    // room below = H - (S.top + S.height) - 30, room above = S.top - 30: equal when S.top + S.height/2 = H/2
    expect(placeTourCard({ top: 392, left: 0, width: 10, height: 16 }, 1200, H).side).toBe("below");
  });

  it("without an anchor the card is centred at 16% of the height, lower bound 14", () => {
    expect(placeTourCard(null, 1200, 800)).toMatchObject({ left: 410, top: 128, side: null, spotlight: null });
    const short = placeTourCard(null, 300, 400);
    expect(short.maxHeight).toBe(372);
    expect(short.top).toBe(14);
    expect(short.left).toBe(14);
  });
});
