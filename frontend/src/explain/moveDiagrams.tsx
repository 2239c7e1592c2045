import { motion } from "framer-motion";
import type { CSSProperties, ReactNode } from "react";
import { DIAGRAM_HEIGHT, DIAGRAM_WIDTH } from "./diagramModel";
import { LabelPill } from "./LabelPill";

const row: CSSProperties = {
  display: "flex",
  width: DIAGRAM_WIDTH,
  height: DIAGRAM_HEIGHT,
  boxSizing: "border-box",
  alignItems: "center",
  justifyContent: "space-between",
  padding: "0 2px",
};

const slot = { width: 92, display: "flex", justifyContent: "center", minWidth: 0 } as const;

const pillSpring = { type: "spring", stiffness: 380, damping: 20 } as const;

function Arrow({ color, shaft, head }: { color: string; shaft: string; head: string }) {
  return (
    <svg width={32} height={16} viewBox="0 0 32 16" fill="none" aria-hidden="true" style={{ flexShrink: 0 }}>
      <g style={{ stroke: color, strokeWidth: 2, strokeLinecap: "round", strokeLinejoin: "round" }}>
        <path d={shaft} strokeDasharray="3 3" />
        <path d={head} />
      </g>
    </svg>
  );
}

function SpringIn({ from, children }: { from: number; children: ReactNode }) {
  return (
    <motion.div
      style={slot}
      initial={{ scale: from, opacity: 0 }}
      animate={{ scale: 1, opacity: 1 }}
      transition={pillSpring}
    >
      {children}
    </motion.div>
  );
}

export interface BranchMoveDiagramProps {
  fromLabel: string;
  toLabel: string;
  isNew: boolean;
}

export function BranchMoveDiagram({ fromLabel, toLabel, isNew }: BranchMoveDiagramProps) {
  const to = <LabelPill label={toLabel} color="var(--lane-1)" />;
  return (
    <div style={row}>
      <div style={slot}>
        <LabelPill label={fromLabel} color="var(--text-muted)" muted />
      </div>
      <Arrow color="var(--lane-1)" shaft="M1 8H23" head="M18 2L26 8L18 14" />
      {isNew ? <SpringIn from={0.3}>{to}</SpringIn> : <div style={slot}>{to}</div>}
    </div>
  );
}

export interface UndoDiagramProps {
  beforeLabel: string;
  afterLabel: string;
}

export function UndoDiagram({ beforeLabel, afterLabel }: UndoDiagramProps) {
  return (
    <div style={row}>
      <div style={{ ...slot, opacity: 0.5 }}>
        <LabelPill label={beforeLabel} color="var(--text-muted)" muted />
      </div>
      <Arrow color="var(--lane-3)" shaft="M31 8H9" head="M14 2L6 8L14 14" />
      <SpringIn from={0.85}>
        <LabelPill label={afterLabel} color="var(--lane-3)" />
      </SpringIn>
    </div>
  );
}
