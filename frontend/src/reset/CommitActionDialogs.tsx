import type { ReactNode } from "react";
import { CommitRangePreview } from "../branches/CommitRangePreview";
import { revertConfirmText } from "../explain";
import { pluralSuffix } from "../explain/fill";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import type { CommitActionContext } from "../graph";
import { readUndoAction, undoDescription, undoLabelFor, type UndoEntry } from "./undoModel";

interface RevertConfirmDialogProps {
  context: CommitActionContext;
  busy: boolean;
  // Puts the commits content beside the file preview (the preview tabs).
  preview: (commitsContent: ReactNode) => ReactNode;
  onConfirm: () => void;
  onCancel: () => void;
}

export function RevertConfirmDialog({ context, busy, preview, onConfirm, onCancel }: RevertConfirmDialogProps) {
  const n = context.commits;
  return (
    <ConfirmDialog
      title="revert to this commit?"
      message={
        <>
          {preview(
            <CommitRangePreview
              context={context}
              afterCaption="content will match"
              listCaption="commits this will undo with new commits, newest first:"
            />,
          )}
          <div data-testid="revert-confirm-text" style={{ marginTop: 12 }}>
            {revertConfirmText(n, context.target.hash.slice(0, 7))}
          </div>
        </>
      }
      confirmLabel={`revert ${n} commit${pluralSuffix(n)}`}
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
    />
  );
}

interface UndoConfirmDialogProps {
  entry: UndoEntry;
  busy: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function UndoConfirmDialog({ entry, busy, onConfirm, onCancel }: UndoConfirmDialogProps) {
  const action = readUndoAction(entry.action);
  return (
    <ConfirmDialog
      title="undo this?"
      message={action ? undoDescription(action) : ""}
      confirmLabel={undoLabelFor(entry.action.kind)}
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
    />
  );
}
