import type { CommandResult, JsonObject } from "../bridge/types";
import {
  ExplanationCountKeys,
  ExplanationFallbacks,
  explanationEntry,
  type ExplanationEntry,
  type OperationKind,
} from "./explanations";
import { dataText, fillExplanation, pluralSuffix, trimWhiteSpace } from "./fill";

export interface ActionLabels {
  remote: string;
  branch: string;
  from: string;
  target: string;
}

// What the "what happened" panel shows about the last operation.
export interface ActionDetails {
  kind: OperationKind;
  command: string;
  meaning: string;
  result: string;
  steps: string[];
  count: number;
  before: string | null;
  after: string | null;
  isError: boolean;
  labels: ActionLabels;
}

function dataOf(result: CommandResult): JsonObject {
  return result.data ?? {};
}

function numberOf(value: unknown): number {
  if (value === undefined || value === null) return 0;
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

function textOrNull(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

export function explanationCount(kind: OperationKind, result: CommandResult): number {
  const key = ExplanationCountKeys[kind];
  return key === undefined ? 0 : numberOf(dataOf(result)[key]);
}

export function conflictFilesText(data: JsonObject): string {
  return Array.isArray(data.files) ? data.files.map(String).join(", ") : "some files";
}

export function explanationLabels(data: JsonObject): ActionLabels {
  return {
    remote: dataText(data, "remote", "the remote"),
    branch: dataText(data, "branch", "the current branch"),
    from: dataText(data, "from", "its starting point"),
    target: dataText(data, "target", "the chosen commit"),
  };
}

// A paused rebase names its position when the caller put the rebase progress into the
// data as `current` and `total`; without them the sentence says "here" like merge and revert.
function conflictSentence(entry: ExplanationEntry, data: JsonObject): string {
  let text = entry.conflictPaused ?? ExplanationFallbacks.conflictPaused;
  const extra: Record<string, string> = { files: conflictFilesText(data) };
  const { current, total } = data;
  if (typeof current === "number" && typeof total === "number") {
    extra.current = String(current);
    extra.total = String(total);
  } else {
    text = text.replace(" on commit {current} of {total}", " here");
  }
  return fillExplanation(text, 0, data, extra);
}

const resetModes = ["soft", "mixed", "hard"] as const;
type ResetMode = (typeof resetModes)[number];

function isResetMode(mode: unknown): mode is ResetMode {
  return typeof mode === "string" && (resetModes as readonly string[]).includes(mode);
}

// A soft or mixed reset whose commits cancel out leaves no change where its
// sentence says their changes stay; git's counts of what is left decide.
function resetLeftText(entry: ExplanationEntry, data: JsonObject): string | undefined {
  if (data.mode !== "soft" && data.mode !== "mixed") return undefined;
  if (typeof data.staged !== "number" || typeof data.changed !== "number") return undefined;
  if (data.staged === 0 && data.changed === 0) return entry.noneLeft;
  if (data.mode === "soft" && data.staged === 0) return entry.softNoneStaged;
  return undefined;
}

function carriedOverNote(data: JsonObject): string {
  const carried = numberOf(data.carriedOverUncommitted);
  if (carried <= 0) return "";
  const previous = dataText(data, "before", "the branch you were on");
  return ` heads up: ${carried} uncommitted file${pluralSuffix(carried)} weren't specific to ${previous}, so they came along with you.`;
}

function filesThat(n: number, what: string): string {
  return `${n} file${pluralSuffix(n)} ${n === 1 ? "stays" : "stay"} ${what}`;
}

// What an undo that went back to a commit left different from it: the files
// still staged and those still changed in the working tree; empty when
// nothing differs.
function undoLeftOver(data: JsonObject): string {
  const parts: string[] = [];
  const staged = numberOf(data.staged);
  const changed = numberOf(data.changed);
  if (staged > 0) parts.push(filesThat(staged, "staged"));
  if (changed > 0) parts.push(filesThat(changed, "changed in your working directory"));
  return parts.join(" and ");
}

// The changed files an operation left behind ({left}), the untracked ones it
// set aside ({untracked}), for the texts that say what stayed and what went,
// and the operation an undo took back ({undone}).
function leftBehind(data: JsonObject): { count: number; values: Record<string, string> } {
  const count = numberOf(data.left);
  const untracked = numberOf(data.untracked);
  return {
    count,
    values: {
      left: String(count),
      leftS: pluralSuffix(count),
      untracked: String(untracked),
      untrackedS: pluralSuffix(untracked),
      undone: dataText(data, "undoes", "your last action"),
    },
  };
}

// The undo of a push that made its revert commits here but whose push was
// refused: what was done, what was not and why, and what is left to do.
function revertedPushSentence(entry: ExplanationEntry, result: CommandResult): string | null {
  const data = dataOf(result);
  const [one, many] = entry.revertedPushRefused ?? [];
  if (result.success || data.revertedCommits === undefined || one === undefined || many === undefined) return null;
  const n = numberOf(data.revertedCommits);
  const made = fillExplanation(n === 1 ? one : many, n, data, { after: dataText(data, "after", "the new commit") });
  const why = explainResult("push", result);
  return [made, why, entry.revertedPushNext ?? ""].filter((part) => part !== "").join(" ");
}

export function explainResult(kind: OperationKind, result: CommandResult): string {
  const entry = explanationEntry(kind);
  const data = dataOf(result);
  const halfDone = kind === "undo" ? revertedPushSentence(entry, result) : null;
  if (halfDone !== null) return halfDone;
  if (result.authError) return fillExplanation(entry.authError ?? ExplanationFallbacks.authError, 0, data);
  if (result.networkError) return fillExplanation(entry.networkError ?? ExplanationFallbacks.networkError, 0, data);
  if (result.conflict) return conflictSentence(entry, data);
  if (result.nonFastForward) {
    const text =
      data.rewound === true
        ? (entry.nonFastForwardRewind ?? ExplanationFallbacks.nonFastForwardRewind)
        : (entry.nonFastForward ?? ExplanationFallbacks.nonFastForward);
    return fillExplanation(text, 0, data);
  }
  if (!result.success) return trimWhiteSpace(result.rawStderr ?? "") || ExplanationFallbacks.failure;

  const n = explanationCount(kind, result);
  if (kind === "reset" && isResetMode(data.mode)) {
    const modeText = resetLeftText(entry, data) ?? entry[data.mode];
    if (modeText !== undefined) return fillExplanation(modeText, n, data, { their: n === 1 ? "its" : "their" });
  }
  if (data.fastForward === true && entry.resultFastForward !== undefined) {
    return fillExplanation(entry.resultFastForward, n, data);
  }
  if (data.continued === true && entry.resultContinued !== undefined) {
    return fillExplanation(entry.resultContinued, n, data);
  }
  const left = leftBehind(data);
  const zero = (left.count > 0 ? entry.resultZeroSomeLeft : undefined) ?? entry.resultZero;
  const text = n === 0 && zero !== undefined ? zero : (entry.result ?? ExplanationFallbacks.result);
  const sentence = fillExplanation(text, n, data, left.values);
  if (kind === "undo") {
    const leftOver = undoLeftOver(data);
    return leftOver ? `${sentence} ${leftOver}.` : sentence;
  }
  return kind === "switchBranch" ? sentence + carriedOverNote(data) : sentence;
}


// Unlike the result sentence, "nothing happened" wins over "fast-forwarded" here.
export function explainSteps(kind: OperationKind, result: CommandResult): string[] {
  if (!result.success) return [];
  const entry = explanationEntry(kind);
  const data = dataOf(result);
  const n = explanationCount(kind, result);
  const left = leftBehind(data);
  const steps =
    (n === 0 ? entry.stepsZero : undefined) ??
    (data.inWorkingTree === true ? entry.stepsInWorkingTree : undefined) ??
    (left.count > 0 ? entry.stepsSomeLeft : undefined) ??
    (numberOf(data.untracked) > 0 ? entry.stepsWithUntracked : undefined) ??
    (data.fastForward === true ? entry.stepsFastForward : undefined) ??
    entry.steps ??
    [];
  const filled = steps.map((step) => fillExplanation(step, n, data, left.values));
  // "nothing else was touched" would hide the changes an undo kept.
  const leftOver = kind === "undo" ? undoLeftOver(data) : "";
  return leftOver ? [...filled.slice(0, -1), `left your changes in place: ${leftOver}`] : filled;
}

function explainMeaning(kind: OperationKind, result: CommandResult, n: number): string {
  const entry = explanationEntry(kind);
  const data = dataOf(result);
  const left = leftBehind(data);
  const meaning =
    (result.success && data.inWorkingTree === true ? entry.meaningInWorkingTree : undefined) ??
    (result.success && left.count > 0 ? entry.meaningSomeLeft : undefined) ??
    entry.meaning;
  return fillExplanation(meaning, n, data, left.values);
}

export function buildActionDetails(kind: OperationKind, result: CommandResult): ActionDetails {
  const data = dataOf(result);
  const count = explanationCount(kind, result);
  return {
    kind,
    command: result.command,
    meaning: explainMeaning(kind, result, count),
    result: explainResult(kind, result),
    steps: explainSteps(kind, result),
    count,
    before: textOrNull(data.before),
    after: textOrNull(data.after),
    isError: !result.success,
    labels: explanationLabels(data),
  };
}
