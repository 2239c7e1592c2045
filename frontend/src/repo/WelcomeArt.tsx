// The animated drawing beside the open screen's text: a small history that
// draws itself, glows, and sends sparks along its edges. The glows are drawn
// with the profile of their blur (nested strokes, radial gradients) instead of
// blur filters, so a spark passing over them repaints a few strokes rather than
// re-blurring the drawing. The endless parts move on the decorative clock,
// which stops with the window.
import { motion, type Variants } from "framer-motion";
import { useMemo, useRef } from "react";
import { keyframeAt, pathSampler, useDecorMotion } from "../frame/decorClock";
import { easeInOut, steps, useSteppedAnimation } from "../frame/steppedAnimation";
import { blurredDiscGradient, blurredStrokeBands } from "../frame/softGlow";
import {
  type ArtNode,
  artEdgeDelay,
  artEdgeDrawDuration,
  artNodeDelay,
  edgePathData,
  welcomeArtEdges,
  welcomeArtNodes,
} from "./openScreenData";

const sparkCycle = 3.2;
const GLOW_WIDTH = 9;
const GLOW_BLUR = 4.5;
const GLOW_PERIOD_MS = 5000;
const NODE_SHADOW_BLUR = 3; // a 6 px drop shadow's standard deviation
const NODE_SHADOW_STRENGTH = 0.65;
const PULSE_MS = 2600;
const PULSE_REST_MS = 2200;

// The style typings of React and of the animation library disagree on
// pathLength (a CSS property to one, a drawn fraction to the other).
const lineDrawing = {
  hidden: { pathLength: 0, opacity: 0 },
  drawn: { pathLength: 1, opacity: 0.9 },
} as unknown as Variants;

const glowBands = blurredStrokeBands(GLOW_WIDTH, GLOW_BLUR, 5);
// 0, 0.16, 0.1, 0.16 and back again, in steps too small to see.
const glowSteps = steps([0, 0.16, 0.1, 0.16], GLOW_PERIOD_MS, easeInOut, 0.01);
const setOpacity = (element: HTMLElement | SVGElement, opacity: number) => (element.style.opacity = String(opacity));

const PULSE_TIMES = [0, 0.28, 0.4, 0.7, 1];
const PULSE_SCALES = [0, 1.25, 1, 1.06, 1];

// A node's scale `elapsedMs` after the drawing started: from its delay, a
// 2.6 s pop through PULSE_SCALES, then 2.2 s of rest, forever.
export function nodeScale(elapsedMs: number, delayMs: number): number {
  if (elapsedMs < delayMs) return 0;
  const within = (elapsedMs - delayMs) % (PULSE_MS + PULSE_REST_MS);
  return within >= PULSE_MS ? 1 : keyframeAt(PULSE_TIMES, PULSE_SCALES, within / PULSE_MS, easeInOut);
}

// A spark's place along its path and its opacity, `elapsedMs` after the
// drawing started: one run every 3.2 s from `beginMs`, fading 0, 0.9, 0.
export function sparkAt(elapsedMs: number, beginMs: number): { along: number; opacity: number } {
  if (elapsedMs < beginMs) return { along: 0, opacity: 0 };
  const along = ((elapsedMs - beginMs) % (sparkCycle * 1000)) / (sparkCycle * 1000);
  return { along, opacity: keyframeAt([0, 0.5, 1], [0, 0.9, 0], along, easeInOut) };
}

function Spark({ d, beginMs }: { d: string; beginMs: number }) {
  const ref = useRef<SVGCircleElement>(null);
  const place = useMemo(() => pathSampler(d), [d]);
  useDecorMotion((elapsed) => {
    const circle = ref.current;
    if (!circle) return;
    const { along, opacity } = sparkAt(elapsed, beginMs);
    const [x, y] = place(along);
    circle.setAttribute("cx", x.toFixed(2));
    circle.setAttribute("cy", y.toFixed(2));
    circle.setAttribute("opacity", opacity.toFixed(3));
  });
  return <circle ref={ref} r={1.8} fill="#fff" opacity={0} data-testid="art-spark" />;
}

function EdgeGlow({ d, color, delayS }: { d: string; color: string; delayS: number }) {
  const ref = useRef<SVGGElement>(null);
  const timing = useMemo(() => ({ period: GLOW_PERIOD_MS, delay: delayS * 1000, alternate: true }), [delayS]);
  useSteppedAnimation(ref, glowSteps, timing, setOpacity);
  return (
    <g ref={ref} opacity={0} data-testid="art-glow">
      {glowBands.map((band) => (
        <path key={band.width} d={d} fill="none" stroke={color} strokeLinecap="round" strokeWidth={band.width} strokeOpacity={band.opacity} />
      ))}
      <path d={d} fill="none" stroke={color} strokeLinecap="round" strokeWidth={GLOW_WIDTH} />
    </g>
  );
}

function nodeGlowId(node: ArtNode) {
  return `vostrel-art-node-glow-${node.id}`;
}

function NodeGlowGradient({ node }: { node: ArtNode }) {
  const { stops } = useMemo(() => blurredDiscGradient(node.r, NODE_SHADOW_BLUR, 10), [node.r]);
  return (
    <radialGradient id={nodeGlowId(node)}>
      {stops.map((stop) => (
        <stop key={stop.offset} offset={stop.offset} style={{ stopColor: node.color, stopOpacity: stop.opacity * NODE_SHADOW_STRENGTH }} />
      ))}
    </radialGradient>
  );
}

function Node({ node }: { node: ArtNode }) {
  const ref = useRef<SVGGElement>(null);
  const delay = artNodeDelay(node.id);
  useDecorMotion((elapsed) => {
    if (ref.current) ref.current.style.transform = `scale(${nodeScale(elapsed, delay * 1000).toFixed(4)})`;
  });
  const extent = node.r + 3 * NODE_SHADOW_BLUR;
  return (
    <motion.g data-node={node.id} initial={{ opacity: 0 }} animate={{ opacity: 1 }} transition={{ duration: 0.4, delay }}>
      <g ref={ref} style={{ transformBox: "fill-box", transformOrigin: "center", transform: "scale(0)" }}>
        <circle cx={node.x} cy={node.y} r={extent} fill={`url(#${nodeGlowId(node)})`} />
        <circle cx={node.x} cy={node.y} r={node.r} fill={node.color} />
      </g>
    </motion.g>
  );
}

export function WelcomeArt() {
  return (
    <svg
      viewBox="0 0 300 440"
      width="100%"
      height="100%"
      overflow="visible"
      aria-hidden="true"
      style={{ overflow: "visible", display: "block" }}
    >
      <defs>
        {welcomeArtNodes.map((node) => (
          <NodeGlowGradient key={node.id} node={node} />
        ))}
      </defs>
      {welcomeArtEdges.map((edge, i) => {
        const d = edgePathData(edge);
        const delay = artEdgeDelay(i);
        return (
          <g key={`${edge.from}-${edge.to}`} data-edge={i}>
            <EdgeGlow d={d} color={edge.color} delayS={delay} />
            <motion.path
              d={d}
              fill="none"
              stroke={edge.color}
              strokeLinecap="round"
              strokeWidth={4.5}
              variants={lineDrawing}
              initial="hidden"
              animate="drawn"
              transition={{ duration: artEdgeDrawDuration, delay, ease: "easeOut" }}
            />
            <Spark d={d} beginMs={(delay + artEdgeDrawDuration + 0.3) * 1000} />
          </g>
        );
      })}
      {welcomeArtNodes.map((node) => (
        <Node key={node.id} node={node} />
      ))}
    </svg>
  );
}
