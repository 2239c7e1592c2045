import { motion } from "framer-motion";
import type { CommitActionKind } from "./commitActions";

const NOTE =
  "reset rewrites history, only safe for commits still local. revert is always safe, even if pushed, since it adds a new commit instead of erasing anything.";

const buttonStyle = {
  textAlign: "left",
  padding: "7px 10px",
  borderRadius: 8,
  border: "1px solid var(--border)",
  background: "var(--surface-2)",
  color: "var(--text-primary)",
  fontSize: 12.5,
  cursor: "pointer",
} as const;

export function RowMenu({ left, onPick }: { left: number; onPick: (kind: CommitActionKind) => void }) {
  return (
    <motion.div
      role="menu"
      initial={{ opacity: 0, y: -4, scale: 0.97 }}
      animate={{ opacity: 1, y: 0, scale: 1 }}
      exit={{ opacity: 0, y: -4, scale: 0.97 }}
      transition={{ duration: 0.12 }}
      onClick={(e) => e.stopPropagation()}
      style={{
        position: "absolute",
        left,
        top: 56,
        width: 260,
        zIndex: 50,
        display: "flex",
        flexDirection: "column",
        gap: 6,
        padding: 10,
        borderRadius: 10,
        border: "1px solid var(--border)",
        background: "var(--surface-1)",
        boxShadow: "var(--shadow-lg)",
        cursor: "default",
      }}
    >
      <button type="button" role="menuitem" style={buttonStyle} onClick={() => onPick("reset")}>
        reset to here
      </button>
      <button type="button" role="menuitem" style={buttonStyle} onClick={() => onPick("revert")}>
        revert to here
      </button>
      <div style={{ fontSize: 11, lineHeight: 1.45, color: "var(--text-muted)" }}>{NOTE}</div>
    </motion.div>
  );
}
