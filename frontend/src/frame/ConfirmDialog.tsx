import type { ReactNode } from "react";
import { DialogFrame } from "./DialogFrame";

interface ConfirmDialogProps {
  title: string;
  message: ReactNode;
  // Null offers no confirmation, only the cancel button under `cancelLabel`.
  confirmLabel: string | null;
  cancelLabel?: string;
  onConfirm: () => void;
  onCancel: () => void;
  busy?: boolean;
  confirmDisabled?: boolean;
}

// The one confirmation modal. Callers render it inside AnimatePresence and
// decide when it closes; while busy it neither confirms nor cancels.
export function ConfirmDialog({
  title,
  message,
  confirmLabel,
  cancelLabel = "cancel",
  onConfirm,
  onCancel,
  busy = false,
  confirmDisabled = false,
}: ConfirmDialogProps) {
  return (
    <DialogFrame
      title={title}
      cancelLabel={cancelLabel}
      confirmLabel={confirmLabel}
      busyLabel="working…"
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
      confirmDisabled={confirmDisabled}
    >
      <div style={{ margin: "0 0 20px", fontSize: 13.5, color: "var(--text-secondary)", lineHeight: 1.55 }}>
        {message}
      </div>
    </DialogFrame>
  );
}
