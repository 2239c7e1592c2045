import { DialogFrame } from "../DialogFrame";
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

  return (
    <DialogFrame
      title="update available"
      cancelLabel="later"
      confirmLabel="download & restart"
      busyLabel="installing…"
      onConfirm={onInstall}
      onCancel={onDismiss}
      busy={installing}
    >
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
    </DialogFrame>
  );
}
