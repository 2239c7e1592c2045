import { motion, type Variants } from "framer-motion";
import { memo, useMemo, useRef } from "react";
import { pathSampler, useDecorMotion } from "../frame/decorClock";
import type { GraphEdge } from "../bridge/types";
import { blurredStrokeBands } from "../frame/softGlow";
import { GLOW_BLUR } from "./GraphBackdrop";
import { edgeJitter, edgeKey, edgePath, laneColor } from "./geometry";

export interface DrawnEdge {
  edge: GraphEdge;
  onRemote: boolean; // of the child
  inLineage: boolean;
  sparks: boolean;
  fresh: boolean; // appears for the first time: draws itself
}

// framer-motion's types meet a CSS property of the same name in React's; the
// value is the SVG path length that framer-motion animates.
const solidLine = (inLineage: boolean) => {
  const look = { opacity: inLineage ? 1 : 0.15, strokeWidth: inLineage ? 4.5 : 3 };
  return { hidden: { pathLength: 0, ...look }, shown: { pathLength: 1, ...look } } as unknown as Variants;
};

// The glow under an edge: the stroke over nested strokes with the halo of the
// glow's blur. A blur filter would be redone for every edge a moving spark or
// a pulsing halo passes over; these strokes cost a fill each.
const bandsByWidth = new Map<number, ReturnType<typeof blurredStrokeBands>>();
function bandsFor(width: number) {
  let bands = bandsByWidth.get(width);
  if (!bands) bandsByWidth.set(width, (bands = blurredStrokeBands(width, GLOW_BLUR, 4)));
  return bands;
}

function SoftGlow({ path, color, width }: { path: string; color: string; width: number }) {
  return (
    <>
      {bandsFor(width).map((band) => (
        <path key={band.width} d={path} style={{ stroke: color, fill: "none" }} strokeLinecap="round" strokeWidth={band.width} strokeOpacity={band.opacity} />
      ))}
      <path d={path} style={{ stroke: color, fill: "none" }} strokeLinecap="round" strokeWidth={width} />
    </>
  );
}

// Two sparks travel from the child to the parent, one run every 2.3 + j
// seconds; the coloured one half a run behind the white one. Moved on the
// decorative clock rather than by an endless animation each.
function Sparks({ path, color, jitter }: { path: string; color: string; jitter: number }) {
  const white = useRef<SVGCircleElement>(null);
  const tinted = useRef<SVGCircleElement>(null);
  const place = useMemo(() => pathSampler(path), [path]);
  const period = (2.3 + jitter) * 1000;
  useDecorMotion((elapsed) => {
    const put = (circle: SVGCircleElement | null, since: number) => {
      if (!circle) return;
      const [x, y] = place((since % period) / period);
      circle.setAttribute("cx", x.toFixed(2));
      circle.setAttribute("cy", y.toFixed(2));
    };
    put(white.current, elapsed);
    if (elapsed >= period / 2) {
      put(tinted.current, elapsed - period / 2);
      tinted.current?.setAttribute("opacity", "0.9");
    }
  });
  const [x, y] = place(0);
  return (
    <g pointerEvents="none" data-testid="edge-sparks">
      <circle ref={white} cx={x} cy={y} r={1.6 + 1.3 * jitter} style={{ fill: "white" }} opacity={0.85} />
      {/* Hidden until its first run, so it never shows before it moves. */}
      <circle ref={tinted} cx={x} cy={y} r={1.6} style={{ fill: color }} opacity={0} />
    </g>
  );
}

// Edges that only scroll along keep their drawing: only those whose fields
// change are drawn again.
const Edge = memo(function Edge({ edge, onRemote, inLineage, sparks, fresh }: DrawnEdge) {
  const key = edgeKey(edge);
  const path = edgePath(edge);
  const color = laneColor(edge.fromLane);
  const stroke = { stroke: color, fill: "none" };
  return (
    <g>
      <g style={{ opacity: inLineage ? 0.16 : 0.04, transition: "opacity 0.4s" }}>
        <SoftGlow path={path} color={color} width={inLineage ? 10 : 7} />
      </g>
      {onRemote ? (
        <motion.path
          d={path}
          style={stroke}
          strokeLinecap="round"
          variants={solidLine(inLineage)}
          initial={fresh ? "hidden" : false}
          animate="shown"
          transition={{ duration: 0.35, pathLength: { duration: 0.7, ease: "easeOut" } }}
        />
      ) : (
        <motion.path
          d={path}
          style={stroke}
          strokeLinecap="round"
          strokeDasharray="1.5 7"
          initial={false}
          animate={{ opacity: inLineage ? 0.75 : 0.15, strokeWidth: inLineage ? 4 : 3 }}
          transition={{ duration: 0.35 }}
        />
      )}
      {sparks && <Sparks path={path} color={color} jitter={edgeJitter(key)} />}
    </g>
  );
});

export function GraphEdges({ edges }: { edges: DrawnEdge[] }) {
  return (
    <>
      {edges.map((drawn) => (
        <Edge key={edgeKey(drawn.edge)} {...drawn} />
      ))}
    </>
  );
}
