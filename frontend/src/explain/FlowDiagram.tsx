import { motion } from "framer-motion";
import type { ReactNode } from "react";
import { usePrefersReducedMotion } from "../graph";
import { DiagramNode } from "./DiagramNode";
import {
  DIAGRAM_HEIGHT,
  DIAGRAM_LEFT_X,
  DIAGRAM_NODE_WIDTH,
  DIAGRAM_RIGHT_X,
  DIAGRAM_WIDTH,
  FLOW_TRACK_Y,
  FLOW_TRIP_SECONDS,
  flowDots,
  type FlowDirection,
} from "./diagramModel";
import { GlowFilter } from "../frame/GlowFilter";

export interface FlowNode {
  icon: ReactNode;
  title: string;
  sublabel: string;
  color: string;
  fullLabel?: string;
}

export interface FlowDiagramProps {
  left: FlowNode;
  right: FlowNode;
  direction: FlowDirection;
  count: number;
}

// Two nodes with dots travelling from one to the other, one dot per moved item (up to five).
export function FlowDiagram({ left, right, direction, count }: FlowDiagramProps) {
  const reduceMotion = usePrefersReducedMotion();
  const dots = flowDots(count, direction);
  const dotColor = direction === "leftToRight" ? left.color : right.color;
  return (
    <div style={{ position: "relative", width: DIAGRAM_WIDTH, height: DIAGRAM_HEIGHT }}>
      <svg
        width={DIAGRAM_WIDTH}
        height={DIAGRAM_HEIGHT}
        style={{ position: "absolute", left: 0, top: 0, overflow: "visible" }}
        aria-hidden="true"
      >
        <defs>
          <GlowFilter id="diagram-glow" blur={2.2} />
        </defs>
        <line
          x1={DIAGRAM_LEFT_X + DIAGRAM_NODE_WIDTH}
          y1={FLOW_TRACK_Y}
          x2={DIAGRAM_RIGHT_X}
          y2={FLOW_TRACK_Y}
          style={{ stroke: "var(--border)", strokeWidth: 1.5, strokeDasharray: "1 5" }}
        />
        {dots.map((dot, i) =>
          reduceMotion ? (
            <circle key={i} data-flow-dot="" cx={dot.restX} cy={FLOW_TRACK_Y} r={3.2} filter="url(#diagram-glow)" style={{ fill: dotColor }} />
          ) : (
            <motion.circle
              key={i}
              data-flow-dot=""
              cy={FLOW_TRACK_Y}
              r={3.2}
              filter="url(#diagram-glow)"
              style={{ fill: dotColor }}
              initial={{ cx: dot.fromX, opacity: 0 }}
              animate={{ cx: [dot.fromX, dot.toX], opacity: [1, 1] }}
              transition={{ duration: FLOW_TRIP_SECONDS, ease: "linear", repeat: Infinity, delay: dot.delay }}
            />
          ),
        )}
      </svg>
      <DiagramNode x={DIAGRAM_LEFT_X} highlight={direction === "rightToLeft"} {...left} />
      <DiagramNode x={DIAGRAM_RIGHT_X} highlight={direction === "leftToRight"} {...right} />
      {dots.length === 0 && (
        <div
          style={{
            position: "absolute",
            left: 0,
            right: 0,
            bottom: 2,
            textAlign: "center",
            fontSize: 9.5,
            color: "var(--text-muted)",
          }}
        >
          already in sync
        </div>
      )}
    </div>
  );
}
