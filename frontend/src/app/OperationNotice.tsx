import { motion } from "framer-motion";
import type { ActionDetails } from "../explain";

interface OperationNoticeProps {
  details: ActionDetails;
  onDismiss: () => void;
}

// A failed operation's result sentence while the explanation panel is off,
// so a failure never goes unsaid.
export function OperationNotice({ details, onDismiss }: OperationNoticeProps) {
  return (
    <motion.div
      role="alert"
      aria-label="operation failed"
      initial={{ opacity: 0, y: -8 }}
      animate={{ opacity: 1, y: 0 }}
      exit={{ opacity: 0, y: -8 }}
      style={{
        position: "fixed",
        // Under the header's right end, clear of the console along the bottom.
        right: 20,
        top: 64,
        zIndex: 40,
        maxWidth: 380,
        display: "flex",
        alignItems: "flex-start",
        gap: 10,
        padding: "10px 12px",
        borderRadius: 10,
        border: "1px solid color-mix(in srgb, var(--danger) 45%, transparent)",
        background: "var(--surface-1)",
        boxShadow: "0 8px 24px rgba(0,0,0,0.25)",
        color: "var(--text-primary)",
        fontSize: 12.5,
        lineHeight: 1.5,
      }}
    >
      <span
        aria-hidden
        style={{ width: 7, height: 7, marginTop: 6, borderRadius: "50%", flexShrink: 0, background: "var(--danger)" }}
      />
      <span style={{ flex: 1, minWidth: 0, whiteSpace: "pre-wrap", overflowWrap: "anywhere" }}>{details.result}</span>
      <button
        type="button"
        aria-label="dismiss"
        onClick={onDismiss}
        style={{
          background: "none",
          border: "none",
          color: "var(--text-muted)",
          cursor: "pointer",
          fontSize: 14,
          lineHeight: 1,
          padding: 2,
        }}
      >
        ×
      </button>
    </motion.div>
  );
}
