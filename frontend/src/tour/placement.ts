export const tourCardGap = 16;
export const tourViewportMargin = 14;
export const tourCardWidth = 380;
export const tourSpotlightPad = 8;
export const tourCardMaxHeight = 520;
const arrowInset = 20;

export interface Rect {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface CardPlacement {
  top: number;
  left: number;
  maxHeight: number;
  spotlight: Rect | null;
  side: "below" | "above" | null; // where the card stands; null: no arrow
  arrowLeft: number | null; // from the card's left edge
}

// Where the tour card goes for an anchor in a window of width W and height H.
export function placeTourCard(anchor: Rect | null, W: number, H: number): CardPlacement {
  const M = Math.min(tourCardMaxHeight, H - 2 * tourViewportMargin);
  if (!anchor) {
    return {
      top: Math.max(tourViewportMargin, Math.min(0.16 * H, H - tourViewportMargin - M)),
      left: Math.max(tourViewportMargin, (W - tourCardWidth) / 2),
      maxHeight: M,
      spotlight: null,
      side: null,
      arrowLeft: null,
    };
  }
  const S: Rect = {
    top: anchor.top - tourSpotlightPad,
    left: anchor.left - tourSpotlightPad,
    width: anchor.width + 2 * tourSpotlightPad,
    height: anchor.height + 2 * tourSpotlightPad,
  };
  const roomBelow = H - (S.top + S.height) - tourCardGap - tourViewportMargin;
  const roomAbove = S.top - tourCardGap - tourViewportMargin;
  const side = roomBelow >= roomAbove ? "below" : "above";
  let top = side === "below" ? S.top + S.height + tourCardGap : S.top - tourCardGap - M;
  top = Math.max(tourViewportMargin, Math.min(top, H - tourViewportMargin - M));
  const C = S.left + S.width / 2;
  const left = Math.min(Math.max(tourViewportMargin, C - tourCardWidth / 2), W - tourCardWidth - tourViewportMargin);
  const arrowLeft = Math.min(Math.max(arrowInset, C - left), tourCardWidth - arrowInset);
  return { top, left, maxHeight: M, spotlight: S, side, arrowLeft };
}
