import { ExplanationFallbacks, Explanations } from "./explanations";
import { fillExplanation, fillTemplate, pluralSuffix } from "./fill";

const { merge, rebase, reset, revert } = Explanations;
const otherText = ExplanationFallbacks.otherDialogText;

export function revertConfirmText(n: number, target: string): string {
  return fillExplanation(revert.confirmText ?? ExplanationFallbacks.confirmText, n, { target });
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
  const text = fillTemplate(reset.confirmDiscard ?? otherText, { n, s: pluralSuffix(n) });
  return withUncommitted ? `${text} this also throws away the uncommitted changes you have right now.` : text;
}
