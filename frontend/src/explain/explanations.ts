// The plain-language texts shown after and before every operation.
// Placeholders in braces are filled by fillExplanation / fillTemplate.

export type OperationKind =
  | "pull"
  | "push"
  | "forcePush"
  | "stash"
  | "applyStash"
  | "popStash"
  | "dropStash"
  | "commit"
  | "switchBranch"
  | "createBranch"
  | "revert"
  | "reset"
  | "undo"
  | "merge"
  | "rebase";

export interface ExplanationEntry {
  meaning: string;
  // when the operation left changed files behind (data.left above 0): {left} of them
  meaningSomeLeft?: string;
  stepsSomeLeft?: readonly string[];
  // nothing was set aside while changed files stayed (n 0, data.left above 0)
  resultZeroSomeLeft?: string;
  // untracked files were set aside too (data.untracked above 0)
  stepsWithUntracked?: readonly string[];
  // a dropped entry whose changes are all still in the files (data.inWorkingTree true)
  meaningInWorkingTree?: string;
  stepsInWorkingTree?: readonly string[];
  result?: string;
  resultZero?: string;
  resultFastForward?: string;
  // the result of an operation finished with "continue" after it paused
  resultContinued?: string;
  steps?: readonly string[];
  stepsZero?: readonly string[];
  stepsFastForward?: readonly string[];
  authError?: string;
  networkError?: string;
  nonFastForward?: string;
  nonFastForwardRewind?: string;
  conflictPaused?: string;
  // dialog texts
  confirmText?: string;
  confirmTextOne?: string;
  // a revert over a range that holds merge commits: {merge} names the newest, {count} counts them
  mergeInRange?: string;
  mergesInRange?: string;
  soft?: string;
  mixed?: string;
  hard?: string;
  // a soft reset that left nothing staged, a soft or mixed one that left no file
  // changed, and the picker's note when no mode would leave any
  softNoneStaged?: string;
  noneLeft?: string;
  nothingLeftPreview?: string;
  modeSoft?: string;
  modeMixed?: string;
  modeHard?: string;
  alreadyPushedWarning?: string;
  confirmDiscard?: string;
  fastForward?: string;
  clean?: string;
  wouldConflict?: string;
  plan?: string;
  progress?: string;
  // for one commit, then for more
  revertedPushRefused?: readonly [string, string];
  revertedPushNext?: string;
}

const notLoggedInToPush = "you're not logged in to push to this remote.";
const unreachableRemote = "couldn't reach {remote}. check your network or VPN connection.";
const restoredStashSteps = ["took the stashed changes", "reapplied them to your working directory"] as const;

export const Explanations: Readonly<Record<OperationKind, ExplanationEntry>> = {
  pull: {
    meaning: "downloads new commits from the remote and merges them into your branch.",
    result: "pulled {n} commit{s} from {remote}.",
    resultZero: "{remote} had nothing new. you're already up to date.",
    steps: ["reached out to {remote}", "found {n} new commit{s} you didn't have yet", "merged them into {branch}"],
    stepsZero: ["reached out to {remote}", "it has nothing you don't already have"],
    authError: "you're not logged in to pull from this remote.",
    networkError: unreachableRemote,
  },
  push: {
    meaning: "uploads your commits so the remote matches your branch.",
    result: "pushed {n} commit{s} to {remote}.",
    resultZero: "nothing to push. {remote} already matches your branch.",
    steps: ["checked what {remote} already has", "sent it the {n} commit{s} it was missing", "{remote} now matches {branch}"],
    stepsZero: ["checked {remote}", "it already matches your branch, nothing to send"],
    authError: notLoggedInToPush,
    networkError: unreachableRemote,
    nonFastForward: "someone else pushed to {remote} since you last pulled. pull those commits in, then push again.",
    nonFastForwardRewind:
      "{remote} has commits your branch no longer has. pulling would just bring them back, so force-push instead to make {remote} match your branch.",
  },
  forcePush: {
    meaning: "overwrites {remote} so it exactly matches your branch, even if that removes commits that were there.",
    result: "force-pushed. {remote} now matches your branch.",
    steps: [
      "checked {remote} hadn't moved for any other reason since vostrel last looked",
      "overwrote {remote} to match your branch exactly",
    ],
    authError: notLoggedInToPush,
    networkError: unreachableRemote,
  },
  stash: {
    meaning: "sets uncommitted changes aside so your working directory is clean.",
    meaningSomeLeft: "sets some uncommitted changes aside and leaves the rest in your working directory.",
    result: "saved {n} changed file{s}. bring them back with \"pop\" in the stash tab.",
    resultZero: "nothing to save, no changed files.",
    resultZeroSomeLeft:
      "nothing was set aside: git found no changes to save, so the {left} changed file{leftS} stayed in your working directory.",
    steps: [
      "took every tracked change out of your working directory",
      "saved {n} file{s} as a stash entry",
      "your working directory is clean now",
    ],
    stepsWithUntracked: [
      "took every change out of your working directory, {untracked} untracked file{untrackedS} included",
      "saved {n} file{s} as a stash entry",
      "your working directory is clean now",
    ],
    stepsZero: ["checked your working directory", "nothing tracked was changed, so there was nothing to set aside"],
    stepsSomeLeft: [
      "took {n} changed file{s} out of your working directory",
      "saved {n} file{s} as a stash entry",
      "{left} other changed file{leftS} stayed in your working directory",
    ],
  },
  applyStash: {
    meaning: 'brings "{target}" back into your working directory, keeping the stash entry.',
    result: 'applied "{target}". it\'s still in your stash list too.',
    steps: [...restoredStashSteps, "kept the stash entry in case you need it again"],
  },
  popStash: {
    meaning: 'brings "{target}" back into your working directory and removes the stash entry.',
    result: 'popped "{target}". it\'s back in your working directory.',
    steps: [...restoredStashSteps, "removed the stash entry since it's been restored"],
  },
  dropStash: {
    meaning: 'deletes "{target}" for good, the changes it held are gone.',
    result: 'dropped "{target}" for good.',
    steps: ["found the stash entry", "deleted it", "the changes it held can't be brought back"],
    meaningInWorkingTree:
      'deletes the stash entry "{target}" for good. the changes it held are still in your working directory.',
    stepsInWorkingTree: ["found the stash entry", "deleted it", "the changes it held are still in your working directory"],
  },
  commit: {
    meaning: "saves your staged changes as a new point in your branch's history.",
    result: "committed {n} file{s} to {branch}.",
    steps: ["packaged the {n} file{s} you staged", "created a new commit on {branch}", "{branch}'s tip moved forward to it"],
  },
  switchBranch: {
    meaning: "points your working directory at a different branch.",
    result: "now on {branch}.",
    steps: [
      "checked your working directory was safe to switch",
      "moved HEAD to {branch}",
      "your files now match {branch}'s last commit",
    ],
  },
  createBranch: {
    meaning: "creates a new branch starting from {from}, and switches to it.",
    result: "now on {branch}.",
    steps: [
      "created a new branch pointer at {from}",
      "switched your working directory to it",
      "{branch} points at the same commit as {from} for now, they'll diverge once you commit",
    ],
  },
  revert: {
    meaning: "undoes commits by adding new commits that reverse them, one for each. nothing is deleted from history.",
    result: "reverted {n} commit{s} back to {target}.",
    steps: [
      "found the {n} commit{s} after {target}",
      "created {n} new commit{s} to undo exactly their changes",
      "nothing was deleted, {target} and everything after it still exist in history",
    ],
    confirmText:
      "this adds new commit{s} that undo the {n} commit{s} after {target}. none of them are deleted, and this is safe even if they've been pushed. continue?",
    confirmTextOne:
      "this adds a new commit that undoes the 1 commit after {target}. that commit isn't deleted, and this is safe even if it's been pushed. continue?",
    mergeInRange:
      "the commits after {target} include a merge commit, {merge}, which revert to here can't undo. nothing will run.",
    mergesInRange:
      "the commits after {target} include {count} merge commits, the newest {merge}, which revert to here can't undo. nothing will run.",
    conflictPaused:
      "git paused the revert here. {files} conflict. resolve them in your editor or terminal, then come back and continue.",
  },
  reset: {
    meaning: "moves {branch} back to {target}. what happens to the commits' changes depends on the mode you pick.",
    soft: "moved {branch} back to {target}. your changes from the {n} commit{s} stay staged, ready to commit again.",
    mixed: "moved {branch} back to {target}. your changes from the {n} commit{s} stay, but unstaged.",
    hard: "moved {branch} back to {target} and discarded the {n} commit{s} and {their} changes.",
    softNoneStaged: "moved {branch} back to {target}. the {n} commit{s} added up to no change, so nothing is staged.",
    noneLeft: "moved {branch} back to {target}. the {n} commit{s} added up to no change, so no file is left changed.",
    nothingLeftPreview: "together they change nothing, so no file is left changed whichever mode you pick.",
    modeSoft: "keeps the changes from the commits you're moving past, staged and ready to commit again.",
    modeMixed: "keeps the changes from the commits you're moving past, but unstaged, like you never committed them.",
    modeHard: "throws away the changes from the commits you're moving past. this can't be undone through the app.",
    alreadyPushedWarning:
      "some of these commits are already on your remote. resetting past them will diverge your branch from the shared history. continue?",
    confirmDiscard: "this will permanently discard {n} commit{s} and {their} changes. continue?",
  },
  // {undone}: the operation the undo takes back (data.undoes).
  undo: {
    meaning: "reverses {undone} so things are back to how they were.",
    result: "undone.",
    steps: ["found exactly what {undone} changed", "reversed it", "nothing else was touched"],
    // The undo of a push whose revert was made but whose push was refused;
    // {after} is the newest revert commit, followed by why the push was refused.
    revertedPushRefused: [
      "the undo is half done: the revert commit {after} is made on {branch} here, but the push was refused, so {remote} still has the commit you pushed.",
      "the undo is half done: {n} revert commits, up to {after}, are made on {branch} here, but the push was refused, so {remote} still has the commits you pushed.",
    ],
    revertedPushNext: "this undo is off the list, so it won't revert again: pushing is all that's left.",
  },
  merge: {
    meaning: "combines {target}'s history into {branch}.",
    result: "merged {target} into {branch}: {n} commit{s}, no conflicts.",
    resultZero: "{target} was already merged into {branch}, nothing to do.",
    resultFastForward: "fast-forwarded {branch} to include {target}'s {n} commit{s}.",
    resultContinued: "merged {target} into {branch}: {n} commit{s}.",
    steps: [
      "checked how {branch} and {target} relate",
      "combined {target}'s {n} commit{s} into {branch}",
      "{branch} now has a new merge commit joining both histories",
    ],
    stepsFastForward: [
      "checked how {branch} and {target} relate",
      "{branch} had no commits of its own since diverging, so it just moved forward",
      "no new merge commit was needed",
    ],
    fastForward: "this will fast-forward {branch} to include {target}'s {n} commit{s}.",
    clean: "this will merge {target} into {branch}, {n} commit{s}, no conflicts.",
    // {fs} and {them} agree with the number of files
    wouldConflict:
      "this will merge {target} into {branch}, {n} commit{s}, but {files} conflict{fs}. you'll need to resolve {them}.",
    conflictPaused:
      "git paused the merge here. {files} conflict. resolve them in your editor or terminal, then come back and continue.",
  },
  rebase: {
    meaning: "replays {branch}'s commits one at a time on top of {target}, giving each one a new commit hash.",
    result: "replayed {n} commit{s} from {branch} onto {target}.",
    steps: [
      "found the {n} commit{s} unique to {branch}",
      "replayed each one on top of {target}, one at a time",
      "{branch} now points at the last replayed commit",
    ],
    alreadyPushedWarning:
      "some of these commits are already on your remote. rebasing rewrites their history, which can cause real problems for anyone who's already pulled them. continue?",
    plan: "this will replay {n} commit{s} from {branch} onto {target}, one at a time, giving them new commit hashes.",
    progress: "resolving commit {current} of {total}...",
    conflictPaused:
      "git paused the rebase on commit {current} of {total}. {files} conflict. resolve them in your editor or terminal, then come back and continue.",
  },
};

// Used when the kind's entry has no text of its own for the case.
export const ExplanationFallbacks = {
  authError: "you're not logged in to reach this remote.",
  networkError: unreachableRemote,
  conflictPaused: "git paused here. resolve the conflicting files, then continue.",
  nonFastForwardRewind: "{remote} has commits your branch no longer has. force-push to make {remote} match your branch.",
  nonFastForward: "{remote} has commits you don't have yet. pull them in first, then push again.",
  failure: "that command didn't succeed.",
  result: "done.",
  confirmText: "this can't be undone through the app. continue?",
  alreadyPushedWarning: "some of these commits are already on your remote. continue?",
  otherDialogText: "",
} as const;

// The data key that holds each kind's count {n}; kinds not listed count 0.
export const ExplanationCountKeys: Readonly<Partial<Record<OperationKind, string>>> = {
  pull: "commits",
  push: "commits",
  revert: "commits",
  merge: "commits",
  rebase: "commits",
  reset: "commits",
  stash: "files",
  commit: "files",
};

const noEntry: ExplanationEntry = { meaning: "" };

// An unknown kind (only possible through an untyped caller) explains with the fallbacks
// instead of taking the panel down.
export function explanationEntry(kind: OperationKind): ExplanationEntry {
  return Object.prototype.hasOwnProperty.call(Explanations, kind) ? Explanations[kind] : noEntry;
}
