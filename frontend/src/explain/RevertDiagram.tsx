import { motion } from "framer-motion";
import { monospace } from "../frame/fonts";
import { DIAGRAM_WIDTH, revertMadeText, revertRows, truncateLabel } from "./diagramModel";
import { shortenHashes } from "./hashText";

export interface RevertDiagramProps {
  target: string;
  count: number;
}

export function RevertDiagram({ target, count }: RevertDiagramProps) {
  const { rows, more } = revertRows(count);
  return (
    <div style={{ width: DIAGRAM_WIDTH }}>
      <div style={{ display: "flex", alignItems: "center", gap: 7, marginBottom: 7 }}>
        <span style={{ width: 8, height: 8, borderRadius: "50%", background: "var(--text-muted)", flexShrink: 0 }} />
        <span title={target} style={{ fontSize: 10.5, fontFamily: monospace, color: "var(--text-muted)" }}>
          {truncateLabel(shortenHashes(target), 24)}
        </span>
      </div>
      <div
        style={{
          borderLeft: "2px dashed var(--border-strong)",
          marginLeft: 3,
          paddingLeft: 11,
          display: "flex",
          flexDirection: "column",
          gap: 4,
          marginBottom: 8,
        }}
      >
        {rows.map((text) => (
          <span
            key={text}
            data-reverted-commit=""
            style={{ fontSize: 10, color: "var(--text-muted)", textDecoration: "line-through", opacity: 0.55 }}
          >
            {text}
          </span>
        ))}
        {more !== null && <span style={{ fontSize: 10, color: "var(--text-muted)" }}>{more}</span>}
      </div>
      <motion.div
        style={{ display: "flex", alignItems: "center", gap: 7 }}
        initial={{ x: -6, opacity: 0 }}
        animate={{ x: 0, opacity: 1 }}
        transition={{ delay: 0.35, duration: 0.3 }}
      >
        <span
          style={{
            width: 11,
            height: 11,
            borderRadius: "50%",
            background: "var(--lane-3)",
            boxShadow: "0 0 8px 2px color-mix(in srgb, var(--lane-3) 55%, transparent)",
            flexShrink: 0,
          }}
        />
        <span style={{ fontSize: 10.5, fontWeight: 600, color: "var(--lane-3)" }}>{revertMadeText(count)}</span>
      </motion.div>
      <div style={{ marginTop: 8, display: "flex", alignItems: "center", gap: 5, fontSize: 9.5, color: "var(--text-muted)" }}>
        <svg width={11} height={11} viewBox="0 0 24 24" fill="none" aria-hidden="true">
          <path d="M20 6L9 17l-5-5" style={{ stroke: "var(--lane-3)", strokeWidth: 3, strokeLinecap: "round", strokeLinejoin: "round" }} />
        </svg>
        nothing above was deleted
      </div>
    </div>
  );
}
