import { motion } from "framer-motion";
import type { ReactNode } from "react";

interface DialogFrameProps {
  title: string;
  children: ReactNode;
  cancelLabel: string;
  confirmLabel: string;
  busyLabel: string;
  onConfirm: () => void;
  onCancel: () => void;
  busy: boolean;
}

// The modal frame shared by the confirmation and update dialogs: backdrop,
// card, title row with the amber dot, and the two buttons. While busy it
// neither confirms nor cancels.
export function DialogFrame({ title, children, cancelLabel, confirmLabel, busyLabel, onConfirm, onCancel, busy }: DialogFrameProps) {
  const button = { padding: "8px 16px", borderRadius: 8, fontSize: 13, cursor: busy ? "default" : "pointer" };
  return (
    <motion.div
      data-testid="dialog-backdrop"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={{ duration: 0.3, ease: [0.25, 0.1, 0.35, 1] }}
      onClick={() => {
        if (!busy) onCancel();
      }}
      style={{
        position: "fixed",
        inset: 0,
        background: "rgba(0,0,0,0.5)",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        zIndex: 100,
      }}
    >
      <motion.div
        role="dialog"
        aria-modal="true"
        aria-label={title}
        initial={{ opacity: 0, scale: 0.95, y: 8 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
        exit={{ opacity: 0, scale: 0.95 }}
        transition={{ type: "spring", stiffness: 400, damping: 32 }}
        onClick={(e) => e.stopPropagation()}
        style={{
          width: 420,
          borderRadius: 14,
          border: "1px solid var(--border)",
          background: "var(--surface-1)",
          boxShadow: "0 24px 60px rgba(0,0,0,0.4)",
          padding: 22,
        }}
      >
        <div style={{ display: "flex", alignItems: "center", gap: 8, marginBottom: 10 }}>
          <span
            style={{
              width: 8,
              height: 8,
              borderRadius: "50%",
              background: "var(--lane-4)",
              boxShadow: "0 0 6px 1px color-mix(in srgb, var(--lane-4) 55%, transparent)",
            }}
          />
          <h2 style={{ margin: 0, fontSize: 15, fontWeight: 700 }}>{title}</h2>
        </div>
        {children}
        <div style={{ display: "flex", gap: 8, justifyContent: "flex-end" }}>
          <button
            type="button"
            disabled={busy}
            onClick={onCancel}
            style={{ ...button, border: "1px solid var(--border)", background: "none", color: "var(--text-secondary)" }}
          >
            {cancelLabel}
          </button>
          <button
            type="button"
            disabled={busy}
            onClick={onConfirm}
            style={{
              ...button,
              border: "none",
              background: "linear-gradient(135deg, var(--lane-4), var(--lane-2))",
              color: "#fff",
              fontWeight: 600,
              opacity: busy ? 0.6 : 1,
            }}
          >
            {busy ? busyLabel : confirmLabel}
          </button>
        </div>
      </motion.div>
    </motion.div>
  );
}
