import { GRAPH_LANE_WIDTH, laneColor, laneX } from "./geometry";

// The standard deviation of the blur under every edge.
export const GLOW_BLUR = 3.4;

// Gradients, and one faint band per lane behind everything.
export function GraphBackdrop({ laneCount, height }: { laneCount: number; height: number }) {
  const lanes = Array.from({ length: laneCount }, (_, i) => i);
  return (
    <>
      <defs>
        {lanes.map((lane) => (
          <linearGradient key={lane} id={`vostrel-wash-${lane}`} x1="0" y1="0" x2="0" y2="1">
            <stop offset="0" style={{ stopColor: laneColor(lane), stopOpacity: 0 }} />
            <stop offset="0.12" style={{ stopColor: laneColor(lane), stopOpacity: 0.05 }} />
            <stop offset="0.88" style={{ stopColor: laneColor(lane), stopOpacity: 0.05 }} />
            <stop offset="1" style={{ stopColor: laneColor(lane), stopOpacity: 0 }} />
          </linearGradient>
        ))}
      </defs>
      {lanes.map((lane) => (
        <rect
          key={lane}
          x={laneX(lane) - GRAPH_LANE_WIDTH / 2}
          y={0}
          width={GRAPH_LANE_WIDTH}
          height={height}
          fill={`url(#vostrel-wash-${lane})`}
        />
      ))}
    </>
  );
}
