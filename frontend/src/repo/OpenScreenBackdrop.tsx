// The open screen's three soft colour blobs, drifting slowly. Each is drawn
// as a radial gradient with the profile of a 90 px-blurred disc (a blur filter
// would be redone for every frame of the drift), and the drift moves it in
// steps too small for a shape this soft to show apart from a smooth glide.
import { type ReactNode, useMemo, useRef } from "react";
import { blurredDiscGradient } from "../frame/softGlow";
import { easeInOut, steps, useSteppedAnimation } from "../frame/steppedAnimation";
import { type OpenScreenGlow, openScreenGlows } from "./openScreenData";

const GLOW_BLUR = 90;
const GLOW_OPACITY = 0.14;
const DRIFT_X = [0, 30, -20, 0];
const DRIFT_Y = [0, -20, 15, 0];

export function glowBackground(color: string, size: number): { extent: number; background: string } {
  const { extent, stops } = blurredDiscGradient(size / 2, GLOW_BLUR);
  const list = stops
    .map((s) => `color-mix(in srgb, ${color} ${(s.opacity * 100).toFixed(2)}%, transparent) ${(s.offset * 100).toFixed(2)}%`)
    .join(", ");
  return { extent, background: `radial-gradient(circle closest-side, ${list})` };
}

// A step of the drift changes the blob's colour by far less than one level
// of a pixel, so steps of a few pixels draw the same glide at a fraction of
// the repaints.
const DRIFT_UNIT = 4;
const translateX = (element: HTMLElement | SVGElement, x: number) => (element.style.transform = `translateX(${x}px)`);
const translateY = (element: HTMLElement | SVGElement, y: number) => (element.style.transform = `translateY(${y}px)`);

function Glow({ glow }: { glow: OpenScreenGlow }) {
  const across = useRef<HTMLDivElement>(null);
  const upDown = useRef<HTMLDivElement>(null);
  const look = useMemo(() => glowBackground(glow.color, glow.size), [glow]);
  const timing = useMemo(() => ({ period: glow.period * 1000 }), [glow]);
  const xs = useMemo(() => steps(DRIFT_X, timing.period, easeInOut, DRIFT_UNIT), [timing]);
  const ys = useMemo(() => steps(DRIFT_Y, timing.period, easeInOut, DRIFT_UNIT), [timing]);
  useSteppedAnimation(across, xs, timing, translateX);
  useSteppedAnimation(upDown, ys, timing, translateY);
  const margin = look.extent - glow.size / 2; // how far the soft edge reaches past the disc
  return (
    <div
      ref={across}
      aria-hidden="true"
      data-testid="open-screen-glow"
      style={{
        position: "absolute",
        top: `calc(${glow.top} - ${margin}px)`,
        left: `calc(${glow.left} - ${margin}px)`,
        width: look.extent * 2,
        height: look.extent * 2,
        pointerEvents: "none",
      }}
    >
      <div ref={upDown} style={{ width: "100%", height: "100%", background: look.background, opacity: GLOW_OPACITY }} />
    </div>
  );
}

export function OpenScreenBackdrop() {
  return (
    <>
      {openScreenGlows.map((glow) => (
        <Glow key={glow.color} glow={glow} />
      ))}
    </>
  );
}

const FLOAT_TIMING = { period: 5000 };
const floatSteps = steps([0, -10, 0], FLOAT_TIMING.period, easeInOut, 1);

// The welcome art's box, floating up by 10 px and back every 5 s, moved only
// when it has gone a whole pixel.
export function FloatingArtBox({ children }: { children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  useSteppedAnimation(ref, floatSteps, FLOAT_TIMING, translateY);
  return (
    <div ref={ref} data-testid="welcome-art-box" style={{ width: 260, height: 380, flexShrink: 0 }}>
      {children}
    </div>
  );
}
