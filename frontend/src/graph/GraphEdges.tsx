import { motion, type Variants } from "framer-motion";
import type { GraphEdge } from "../bridge/types";
import { GLOW_FILTER_ID } from "./GraphBackdrop";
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

function Sparks({ path, color, jitter }: { path: string; color: string; jitter: number }) {
  const period = 2.3 + jitter;
  return (
    <g pointerEvents="none" data-testid="edge-sparks">
      <circle r={1.6 + 1.3 * jitter} style={{ fill: "white" }} opacity={0.85}>
        <animateMotion dur={`${period}s`} repeatCount="indefinite" path={path} />
      </circle>
      {/* Hidden until its first run, so it never shows at the canvas corner. */}
      <circle r={1.6} style={{ fill: color }} opacity={0}>
        <set attributeName="opacity" to="0.9" begin={`${period / 2}s`} />
        <animateMotion dur={`${period}s`} begin={`${period / 2}s`} repeatCount="indefinite" path={path} />
      </circle>
    </g>
  );
}

function Edge({ edge, onRemote, inLineage, sparks, fresh }: DrawnEdge) {
  const key = edgeKey(edge);
  const path = edgePath(edge);
  const color = laneColor(edge.fromLane);
  const stroke = { stroke: color, fill: "none" };
  return (
    <g>
      <motion.path
        d={path}
        style={stroke}
        strokeLinecap="round"
        filter={`url(#${GLOW_FILTER_ID})`}
        strokeWidth={inLineage ? 10 : 7}
        initial={false}
        animate={{ opacity: inLineage ? 0.16 : 0.04 }}
        transition={{ duration: 0.4 }}
      />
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
}

export function GraphEdges({ edges }: { edges: DrawnEdge[] }) {
  return (
    <>
      {edges.map((drawn) => (
        <Edge key={edgeKey(drawn.edge)} {...drawn} />
      ))}
    </>
  );
}
