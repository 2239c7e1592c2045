// The animated drawing beside the open screen's text: a small history that
// draws itself, glows, and sends sparks along its edges.
import { motion, type Variants } from "framer-motion";
import {
  artEdgeDelay,
  artEdgeDrawDuration,
  artNodeDelay,
  edgePathData,
  welcomeArtEdges,
  welcomeArtNodes,
} from "./openScreenData";
import { GlowFilter } from "../frame/GlowFilter";

const glowFilter = "vostrel-art-glow";
const sparkCycle = 3.2;

// The style typings of React and of the animation library disagree on
// pathLength (a CSS property to one, a drawn fraction to the other).
const lineDrawing = {
  hidden: { pathLength: 0, opacity: 0 },
  drawn: { pathLength: 1, opacity: 0.9 },
} as unknown as Variants;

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
        <GlowFilter id={glowFilter} blur={4.5} />
      </defs>
      {welcomeArtEdges.map((edge, i) => {
        const d = edgePathData(edge);
        const delay = artEdgeDelay(i);
        const stroke = { d, fill: "none", stroke: edge.color, strokeLinecap: "round" } as const;
        const sparkBegin = `${delay + artEdgeDrawDuration + 0.3}s`;
        return (
          <g key={`${edge.from}-${edge.to}`} data-edge={i}>
            <motion.path
              {...stroke}
              strokeWidth={9}
              filter={`url(#${glowFilter})`}
              initial={{ opacity: 0 }}
              animate={{ opacity: [0, 0.16, 0.1, 0.16] }}
              transition={{ duration: 5, delay, repeat: Infinity, repeatType: "reverse", ease: "easeInOut" }}
            />
            <motion.path
              {...stroke}
              strokeWidth={4.5}
              variants={lineDrawing}
              initial="hidden"
              animate="drawn"
              transition={{ duration: artEdgeDrawDuration, delay, ease: "easeOut" }}
            />
            <circle r={1.8} fill="#fff" opacity={0}>
              <animateMotion path={d} dur={`${sparkCycle}s`} begin={sparkBegin} repeatCount="indefinite" />
              <animate
                attributeName="opacity"
                values="0;0.9;0"
                keyTimes="0;0.5;1"
                calcMode="spline"
                keySplines="0.42 0 0.58 1;0.42 0 0.58 1"
                dur={`${sparkCycle}s`}
                begin={sparkBegin}
                repeatCount="indefinite"
              />
            </circle>
          </g>
        );
      })}
      {welcomeArtNodes.map((node) => {
        const delay = artNodeDelay(node.id);
        return (
          <motion.circle
            key={node.id}
            data-node={node.id}
            cx={node.x}
            cy={node.y}
            r={node.r}
            fill={node.color}
            style={{ filter: `drop-shadow(0 0 6px color-mix(in srgb, ${node.color} 65%, transparent))` }}
            initial={{ opacity: 0, scale: 0 }}
            animate={{ opacity: 1, scale: [0, 1.25, 1, 1.06, 1] }}
            transition={{
              opacity: { duration: 0.4, delay },
              scale: {
                duration: 2.6,
                times: [0, 0.28, 0.4, 0.7, 1],
                delay,
                ease: "easeInOut",
                repeat: Infinity,
                repeatDelay: 2.2,
              },
            }}
          />
        );
      })}
    </svg>
  );
}
