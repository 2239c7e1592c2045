import { motion } from "framer-motion";
import type { UpdateRecord } from "./updaterCommands";
import { updateHeadline } from "./updaterTexts";

interface UpdateDialogProps {
  update: UpdateRecord | null;
  dismissed: boolean;
  installing: boolean;
  error: string | null;
  onDismiss: () => void;
  onInstall: () => void;
}

// Offers a found update in the confirmation dialog's frame. The release notes
// come from the release host and are shown as plain text only.
export function UpdateDialog({ update, dismissed, installing, error, onDismiss, onInstall }: UpdateDialogProps) {
  if (!update || dismissed) return null;
  const notes = update.body ?? "";
  const button = { padding: "8px 16px", borderRadius: 8, fontSize: 13, cursor: installing ? "default" : "pointer" };

  return (
    <motion.div
      data-testid="update-backdrop"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      transition={{ duration: 0.3, ease: [0.25, 0.1, 0.35, 1] }}
      onClick={() => {
        if (!installing) onDismiss();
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
        aria-label="update available"
        initial={{ opacity: 0, scale: 0.95, y: 8 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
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
          <h2 style={{ margin: 0, fontSize: 15, fontWeight: 700 }}>update available</h2>
        </div>
        <p style={{ margin: "0 0 12px", fontSize: 13.5, color: "var(--text-secondary)", lineHeight: 1.55 }}>
          {updateHeadline(update.version, update.currentVersion)}
        </p>
        {notes !== "" && (
          <div
            data-testid="release-notes"
            style={{
              marginBottom: 20,
              padding: 12,
              borderRadius: 8,
              background: "var(--surface-0)",
              border: "1px solid var(--border)",
              fontSize: 12.5,
              color: "var(--text-secondary)",
              lineHeight: 1.5,
              maxHeight: 160,
              overflowY: "auto",
              whiteSpace: "pre-wrap",
              overflowWrap: "anywhere",
            }}
          >
            {notes}
          </div>
        )}
        {error && <div style={{ color: "var(--danger)", fontSize: 12, marginBottom: 12 }}>{error}</div>}
        <div style={{ display: "flex", gap: 8, justifyContent: "flex-end" }}>
          <button
            type="button"
            disabled={installing}
            onClick={onDismiss}
            style={{ ...button, border: "1px solid var(--border)", background: "none", color: "var(--text-secondary)" }}
          >
            later
          </button>
          <button
            type="button"
            disabled={installing}
            onClick={onInstall}
            style={{
              ...button,
              border: "none",
              background: "linear-gradient(135deg, var(--lane-4), var(--lane-2))",
              color: "#fff",
              fontWeight: 600,
              opacity: installing ? 0.6 : 1,
            }}
          >
            {installing ? "installing…" : "download & restart"}
          </button>
        </div>
      </motion.div>
    </motion.div>
  );
}
