import type { ReactNode } from "react";
import { DIAGRAM_NODE_HEIGHT, DIAGRAM_NODE_TOP, DIAGRAM_NODE_WIDTH } from "./diagramModel";
import { monospace } from "../frame/fonts";

export interface DiagramNodeProps {
  x: number;
  icon: ReactNode;
  title: string;
  sublabel: string;
  color: string;
  highlight: boolean;
  // the whole text when the sublabel was cut
  fullLabel?: string;
}

export function DiagramNode({ x, icon, title, sublabel, color, highlight, fullLabel }: DiagramNodeProps) {
  return (
    <div
      data-diagram-node={title}
      data-highlight={highlight ? "true" : "false"}
      style={{
        position: "absolute",
        left: x,
        top: DIAGRAM_NODE_TOP,
        width: DIAGRAM_NODE_WIDTH,
        height: DIAGRAM_NODE_HEIGHT,
        boxSizing: "border-box",
        borderRadius: 12,
        border: `1px solid color-mix(in srgb, ${color} ${highlight ? 45 : 22}%, var(--border))`,
        background: `color-mix(in srgb, ${color} ${highlight ? 10 : 4}%, var(--surface-1))`,
        display: "flex",
        flexDirection: "column",
        alignItems: "center",
        justifyContent: "center",
        gap: 3,
        padding: "0 5px",
        textAlign: "center",
      }}
    >
      <span style={{ color, display: "flex" }}>{icon}</span>
      <span
        style={{
          fontSize: 9,
          fontWeight: 700,
          color: "var(--text-primary)",
          textTransform: "uppercase",
          letterSpacing: 0.3,
        }}
      >
        {title}
      </span>
      <span
        title={fullLabel ?? sublabel}
        style={{
          fontSize: 9,
          color: "var(--text-muted)",
          fontFamily: monospace,
          whiteSpace: "nowrap",
          overflow: "hidden",
          textOverflow: "ellipsis",
          maxWidth: "100%",
        }}
      >
        {sublabel}
      </span>
    </div>
  );
}
