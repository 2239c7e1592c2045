import type { ReactNode } from "react";
import { RunningTime } from "../app/RunningTime";
import { DialogShell } from "./DialogShell";

interface DialogFrameProps {
  title: string;
  children: ReactNode;
  cancelLabel: string;
  // Null when there is nothing to confirm: only the cancel button shows.
  confirmLabel: string | null;
  busyLabel: string;
  onConfirm: () => void;
  onCancel: () => void;
  busy: boolean;
  // The confirm button alone waits (for what the dialog is still working out).
  confirmDisabled?: boolean;
}

// The modal frame shared by the confirmation and update dialogs: backdrop,
// card, title row with the amber dot, and the two buttons. While busy it
// neither confirms nor cancels, and shows how long the operation has taken.
export function DialogFrame({
  title,
  children,
  cancelLabel,
  confirmLabel,
  busyLabel,
  onConfirm,
  onCancel,
  busy,
  confirmDisabled = false,
}: DialogFrameProps) {
  const button = { padding: "8px 16px", borderRadius: 8, fontSize: 13, cursor: busy ? "default" : "pointer" };
  return (
    <DialogShell title={title} width={420} onDismiss={onCancel} busy={busy}>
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
          {confirmLabel !== null && (
            <button
              type="button"
              disabled={busy || confirmDisabled}
              onClick={onConfirm}
              style={{
                ...button,
                border: "none",
                background: "linear-gradient(135deg, var(--lane-4), var(--lane-2))",
                color: "#fff",
                fontWeight: 600,
                opacity: busy || confirmDisabled ? 0.6 : 1,
              }}
            >
              {busy ? (
                <>
                  {busyLabel}
                  <RunningTime />
                </>
              ) : (
                confirmLabel
              )}
            </button>
          )}
        </div>
    </DialogShell>
  );
}
