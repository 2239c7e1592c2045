import { ExplanationFallbacks, Explanations } from "./explanations";
import { fillExplanation, fillTemplate, pluralSuffix } from "./fill";

const { merge, rebase, reset, revert } = Explanations;
const otherText = ExplanationFallbacks.otherDialogText;

export function revertConfirmText(n: number, target: string): string {
  const text = (n === 1 ? revert.confirmTextOne : undefined) ?? revert.confirmText ?? ExplanationFallbacks.confirmText;
  return fillExplanation(text, n, { target });
}

// Why a revert over these merge commits (newest first, at least one) is not
// offered: git refuses to revert a merge without being told which parent.
export function revertMergesText(merges: readonly { hash: string; message: string }[], target: string): string {
  const text = merges.length === 1 ? revert.mergeInRange : revert.mergesInRange;
  const newest = merges[0];
  return fillTemplate(text ?? otherText, {
    target,
    count: merges.length,
    merge: newest ? `${newest.hash.slice(0, 7)} "${newest.message}"` : "",
  });
}

export function mergePreviewText(
  outcome: string,
  n: number,
  branch: string,
  target: string,
  files: readonly string[],
): string {
  if (outcome === "fastForward" || outcome === "clean") {
    const text = outcome === "fastForward" ? merge.fastForward : merge.clean;
    return fillTemplate(text ?? otherText, { branch, target, n, s: pluralSuffix(n) });
  }
  const one = files.length === 1;
  return fillTemplate(merge.wouldConflict ?? otherText, {
    branch,
    target,
    n,
    s: pluralSuffix(n),
    files: files.join(", "),
    fs: one ? "s" : "",
    them: one ? "it" : "them",
  });
}

export function rebasePushedWarningText(): string {
  return rebase.alreadyPushedWarning ?? ExplanationFallbacks.alreadyPushedWarning;
}

export function rebasePlanText(n: number, branch: string, target: string): string {
  return fillTemplate(rebase.plan ?? otherText, { n, s: pluralSuffix(n), branch, target });
}

export function rebaseProgressText(current: number, total: number): string {
  return fillTemplate(rebase.progress ?? otherText, { current, total });
}

export function resetModeText(mode: string): string {
  const text = mode === "soft" ? reset.modeSoft : mode === "mixed" ? reset.modeMixed : reset.modeHard;
  return text ?? otherText;
}

export function resetPushedWarningText(): string {
  return reset.alreadyPushedWarning ?? ExplanationFallbacks.alreadyPushedWarning;
}

export function resetDiscardConfirmText(n: number, withUncommitted: boolean): string {
  const text = fillTemplate(reset.confirmDiscard ?? otherText, { n, s: pluralSuffix(n), their: n === 1 ? "its" : "their" });
  return withUncommitted ? `${text} this also throws away the uncommitted changes you have right now.` : text;
}

// The picker's note when neither a soft nor a mixed reset would leave anything.
export function resetNothingLeftText(): string {
  return reset.nothingLeftPreview ?? otherText;
}
