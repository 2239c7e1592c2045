import type { ReactNode } from "react";
import { RunningTime } from "../app/RunningTime";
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

// What a dialog shows while git still works out its preview.
function StillWorking({ text, since }: { text: string; since: number }) {
  return (
    <div data-testid="preview-working">
      {text}
      <RunningTime since={since} />
    </div>
  );
}

export function MergeConfirmDialog({ confirm, busy, preview, onConfirm, onCancel }: MergeDialogProps) {
  const p = confirm.preview;
  if (p === null) {
    return (
      <ConfirmDialog
        title="merge this branch?"
        message={preview(<StillWorking text={`working out what merging ${confirm.target} would do…`} since={confirm.since} />)}
        confirmLabel="merge"
        onConfirm={onConfirm}
        onCancel={onCancel}
        busy={busy}
        confirmDisabled
      />
    );
  }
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
  if (!flow.preflight) return "";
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
      message={preview(
        preflight ? (
          rebasePlanText(preflight.totalCommits, preflight.currentBranch, target)
        ) : (
          <StillWorking text={`working out what rebasing onto ${target} would do…`} since={flow.since} />
        ),
      )}
      confirmLabel="rebase"
      onConfirm={onConfirm}
      onCancel={onCancel}
      busy={busy}
      confirmDisabled={preflight === null}
    />
  );
}
