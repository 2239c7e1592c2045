import type { ReactNode } from "react";
import { CommitRangePreview } from "../branches/CommitRangePreview";
import type { RangeCommit } from "../bridge/types";
import { revertConfirmText, revertMergesText } from "../explain";
import { pluralSuffix } from "../explain/fill";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import type { CommitActionContext } from "../graph";
import { readUndoAction, undoDescription, undoLabelFor, type UndoEntry } from "./undoModel";

interface RevertConfirmDialogProps {
  context: CommitActionContext;
  // The merge commits of the range, newest first; null while they are looked up.
  merges: RangeCommit[] | null;
  busy: boolean;
  // Puts the commits content beside the file preview (the preview tabs).
  preview: (commitsContent: ReactNode) => ReactNode;
  onConfirm: () => void;
  onCancel: () => void;
}

// A range that holds a merge commit cannot be reverted (git stops at the
// merge), so then the dialog only says why and offers nothing to run.
export function RevertConfirmDialog({ context, merges, busy, preview, onConfirm, onCancel }: RevertConfirmDialogProps) {
  const n = context.commits;
  const blocked = merges !== null && merges.length > 0;
  const target = context.target.hash.slice(0, 7);
  return (
    <ConfirmDialog
      title={blocked ? "can't revert to this commit" : "revert to this commit?"}
      message={
        <>
          {preview(
            <CommitRangePreview
              context={context}
              afterCaption="content will match"
              listCaption={blocked ? "commits after it, newest first:" : "commits this will undo with new commits, newest first:"}
            />,
          )}
          <div data-testid="revert-confirm-text" style={{ marginTop: 12 }}>
            {merges === null ? "" : blocked ? revertMergesText(merges, target) : revertConfirmText(n, target)}
          </div>
        </>
      }
      confirmLabel={blocked ? null : `revert ${n} commit${pluralSuffix(n)}`}
      cancelLabel={blocked ? "close" : "cancel"}
      confirmDisabled={merges === null}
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
