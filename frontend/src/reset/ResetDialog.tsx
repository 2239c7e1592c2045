import { DialogShell } from "../frame/DialogShell";
import type { CSSProperties, ReactNode } from "react";
import type { FileChange } from "../bridge/types";
import { CommitRangePreview } from "../branches/CommitRangePreview";
import { FileChangesPreview } from "../branches/FileChangesPreview";
import { PreviewTabs } from "../branches/PreviewTabs";
import { resetDiscardConfirmText, resetModeText, resetNothingLeftText, resetPushedWarningText } from "../explain";
import { pluralSuffix } from "../explain/fill";
import type { CommitActionContext } from "../graph";
import { ResetModeDiagram } from "./ResetModeDiagram";
import type { ResetStep } from "./useCommitActions";
import type { ResetMode } from "./undoModel";

export const ResetModeOptions: readonly { mode: ResetMode; label: string }[] = [
  { mode: "soft", label: "soft" },
  { mode: "mixed", label: "mixed" },
  { mode: "hard", label: "hard" },
];

interface ResetDialogProps {
  context: CommitActionContext;
  hasUncommittedChanges: boolean;
  // What a soft reset would leave staged and a mixed one changed; absent: something.
  stagedAfterSoft?: boolean;
  changedAfterMixed?: boolean;
  step: ResetStep;
  mode: ResetMode;
  previewFiles: FileChange[] | null;
  previewFilesLoading: boolean;
  onModeChange: (mode: ResetMode) => void;
  onConfirmWarning: () => void;
  onConfirmPicker: () => void;
  onConfirmDiscard: () => void;
  onCancel: () => void;
  busy: boolean;
  // Why the dialog asks again: what changed since it was confirmed.
  notice?: string | null;
}

const bodyText: CSSProperties = { fontSize: 13.5, color: "var(--text-secondary)", lineHeight: 1.55 };

const titles: Record<ResetStep, string> = {
  warning: "these commits are already on your remote",
  picker: "reset to this commit?",
  confirmDiscard: "this can't be recovered",
};

const listCaptions: Record<ResetStep, string> = {
  warning: "commits that would move off your branch's tip:",
  picker: "commits that will move off your branch's tip:",
  confirmDiscard: "commits that will be discarded, along with their changes:",
};

// The reset's steps in one modal: the pushed-commits warning, the choice of
// mode with where the changes go, and the last word before a hard reset.
export function ResetDialog(p: ResetDialogProps) {
  const n = p.context.commits;
  const stagedAfterSoft = p.stagedAfterSoft ?? true;
  const changedAfterMixed = p.changedAfterMixed ?? true;
  const changesLeft = p.mode === "soft" ? stagedAfterSoft : p.mode === "mixed" ? changedAfterMixed : false;
  const button = (kind: "cancel" | "primary" | "danger"): CSSProperties => ({
    padding: "8px 16px",
    borderRadius: 8,
    fontSize: 13,
    cursor: p.busy ? "default" : "pointer",
    ...(kind === "cancel"
      ? { border: "1px solid var(--border)", background: "none", color: "var(--text-secondary)" }
      : {
          border: "none",
          background: kind === "danger" ? "var(--danger)" : "linear-gradient(135deg, var(--lane-4), var(--lane-2))",
          color: "#fff",
          fontWeight: 600,
          opacity: p.busy ? 0.6 : 1,
        }),
  });
  const cancel = (
    <button type="button" disabled={p.busy} onClick={p.onCancel} style={button("cancel")}>
      cancel
    </button>
  );
  const buttons = (confirm: ReactNode) => (
    <div style={{ display: "flex", gap: 8, justifyContent: "flex-end" }}>
      {cancel}
      {confirm}
    </div>
  );
  const tabs = (
    <div style={{ marginBottom: 14 }}>
      {p.notice && (
        <p role="alert" style={{ ...bodyText, margin: "0 0 12px", color: "var(--danger)" }}>
          {p.notice}
        </p>
      )}
      <PreviewTabs
        commitsContent={<CommitRangePreview context={p.context} afterCaption="after" listCaption={listCaptions[p.step]} />}
        filesContent={<FileChangesPreview files={p.previewFiles ?? []} loading={p.previewFilesLoading} />}
        filesCount={p.previewFiles?.length ?? 0}
      />
    </div>
  );

  let content: ReactNode;
  if (p.step === "warning") {
    content = (
      <>
        {tabs}
        <p style={{ ...bodyText, margin: "0 0 20px" }}>{resetPushedWarningText()}</p>
        {buttons(
          <button type="button" disabled={p.busy} onClick={p.onConfirmWarning} style={button("primary")}>
            continue anyway
          </button>,
        )}
      </>
    );
  } else if (p.step === "confirmDiscard") {
    content = (
      <>
        {tabs}
        <p style={{ ...bodyText, margin: "0 0 20px" }}>{resetDiscardConfirmText(n, p.hasUncommittedChanges)}</p>
        {buttons(
          <button type="button" disabled={p.busy} onClick={p.onConfirmDiscard} style={button("danger")}>
            {p.busy ? "working…" : "yes, discard and reset"}
          </button>,
        )}
      </>
    );
  } else {
    content = (
      <>
        {tabs}
        <p style={{ ...bodyText, margin: "0 0 14px" }}>
          {n} commit{pluralSuffix(n)} away. pick what happens to their changes.
          {!stagedAfterSoft && !changedAfterMixed && ` ${resetNothingLeftText()}`}
        </p>
        <ResetModeDiagram mode={p.mode} changesLeft={changesLeft} />
        <div role="radiogroup" style={{ display: "flex", flexDirection: "column", gap: 8, marginBottom: 18 }}>
          {ResetModeOptions.map((option) => {
            const selected = option.mode === p.mode;
            return (
              <label
                key={option.mode}
                data-testid={`reset-mode-${option.mode}`}
                style={{
                  display: "flex",
                  alignItems: "flex-start",
                  gap: 10,
                  borderRadius: 9,
                  padding: "9px 11px",
                  cursor: "pointer",
                  border: `1px solid ${selected ? "var(--lane-4)" : "var(--border)"}`,
                  background: selected
                    ? "color-mix(in srgb, var(--lane-4) 10%, var(--surface-0))"
                    : "var(--surface-0)",
                }}
              >
                <input
                  type="radio"
                  name="reset-mode"
                  value={option.mode}
                  checked={selected}
                  onChange={() => p.onModeChange(option.mode)}
                />
                <span>
                  <span style={{ fontSize: 13, fontWeight: 700 }}>{option.label}</span>
                  {option.mode === "hard" && (
                    <span style={{ fontSize: 11, fontWeight: 600, color: "var(--danger)" }}> · discards changes</span>
                  )}
                  <span style={{ display: "block", fontSize: 12, color: "var(--text-secondary)", lineHeight: 1.4 }}>
                    {resetModeText(option.mode)}
                  </span>
                </span>
              </label>
            );
          })}
        </div>
        {buttons(
          <button type="button" disabled={p.busy} onClick={p.onConfirmPicker} style={button("primary")}>
            {p.busy ? "working…" : `reset (${p.mode})`}
          </button>,
        )}
      </>
    );
  }

  return (
    <DialogShell
      title={titles[p.step]}
      width={440}
      onDismiss={p.onCancel}
      busy={p.busy}
      backdropTestId="reset-backdrop"
    >
        {content}
    </DialogShell>
  );
}
