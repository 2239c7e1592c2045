import type { ReactNode } from "react";
import { mergePreviewText, rebasePlanText, rebasePushedWarningText } from "../explain";
import { pluralSuffix } from "../explain/fill";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import type { MergeConfirmation, RebaseFlow } from "./useMergeRebaseFlow";

// Puts a dialog's commits text beside the file preview (the preview tabs).
export type PreviewFrame = (commitsContent: ReactNode) => ReactNode;

interface MergeDialogProps {
  confirm: MergeConfirmation;
  busy: boolean;
  preview: PreviewFrame;
  onConfirm: () => void;
  onCancel: () => void;
}

export function MergeConfirmDialog({ confirm, busy, preview, onConfirm, onCancel }: MergeDialogProps) {
  const p = confirm.preview;
  return (
    <ConfirmDialog
      title={p.outcome === "conflict" ? "merge would conflict" : "merge this branch?"}
      message={preview(mergePreviewText(p.outcome, p.commits, p.currentBranch, confirm.target, p.files))}
      confirmLabel="merge"
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
    />
  );
}

interface RebaseDialogProps {
  flow: RebaseFlow;
  onConfirm: () => void;
  onCancel: () => void;
}

// How many of the commits the rebase would rewrite the remote already has.
export function pushedCountText(flow: RebaseFlow): string {
  const { alreadyPushedCount: pushed, totalCommits: total, upstream } = flow.preflight;
  const where = upstream ?? "your remote";
  return `${pushed} of the ${total} commit${pluralSuffix(total)} to replay ${pushed === 1 ? "is" : "are"} already on ${where}.`;
}

export function RebaseWarningDialog({ flow, onConfirm, onCancel }: RebaseDialogProps) {
  return (
    <ConfirmDialog
      title="these commits are already on your remote"
      message={
        <>
          {rebasePushedWarningText()}
          <div data-testid="rebase-pushed-count" style={{ marginTop: 8, color: "var(--text-muted)", fontSize: 12.5 }}>
            {pushedCountText(flow)}
          </div>
        </>
      }
      confirmLabel="continue anyway"
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );
}

export function RebasePlanDialog({ flow, busy, preview, onConfirm, onCancel }: RebaseDialogProps & { busy: boolean; preview: PreviewFrame }) {
  const { preflight, target } = flow;
  return (
    <ConfirmDialog
      title="rebase this branch?"
      message={preview(rebasePlanText(preflight.totalCommits, preflight.currentBranch, target))}
      confirmLabel="rebase"
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
    />
  );
}
