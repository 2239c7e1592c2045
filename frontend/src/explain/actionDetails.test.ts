import { describe, expect, it } from "vitest";
import type { CommandResult } from "../bridge/types";
import { buildActionDetails, conflictFilesText, explainResult, explainSteps, explanationLabels } from "./actionDetails";
import type { OperationKind } from "./explanations";
import { failed, flagged, succeeded } from "./testFixtures";

const remote = { remote: "origin/main" };

describe("explainResult", () => {
  it.each<[string, OperationKind, CommandResult, string]>([
    ["pull of 3", "pull", succeeded({ commits: 3, ...remote }), "pulled 3 commits from origin/main."],
    ["pull of 1", "pull", succeeded({ commits: 1, ...remote }), "pulled 1 commit from origin/main."],
    ["pull of 0", "pull", succeeded({ commits: 0, ...remote }), "origin/main had nothing new. you're already up to date."],
    ["pull without count", "pull", succeeded(remote), "origin/main had nothing new. you're already up to date."],
    ["pull auth", "pull", flagged("authError", remote), "you're not logged in to pull from this remote."],
    ["pull network", "pull", flagged("networkError", remote), "couldn't reach origin/main. check your network or VPN connection."],
    ["pull network, no remote", "pull", flagged("networkError"), "couldn't reach the remote. check your network or VPN connection."],
    ["pull refused (fallback)", "pull", flagged("nonFastForward", remote), "origin/main has commits you don't have yet. pull them in first, then push again."],
    ["push of 2", "push", succeeded({ commits: 2, ...remote }), "pushed 2 commits to origin/main."],
    ["push of 0", "push", succeeded({ commits: 0, ...remote }), "nothing to push. origin/main already matches your branch."],
    ["push auth", "push", flagged("authError", remote), "you're not logged in to push to this remote."],
    [
      "push refused",
      "push",
      flagged("nonFastForward", { ...remote, rewound: false }),
      "someone else pushed to origin/main since you last pulled. pull those commits in, then push again.",
    ],
    [
      "push refused, rewound as text",
      "push",
      flagged("nonFastForward", { ...remote, rewound: "true" }),
      "someone else pushed to origin/main since you last pulled. pull those commits in, then push again.",
    ],
    [
      "push refused, rewound",
      "push",
      flagged("nonFastForward", { ...remote, rewound: true }),
      "origin/main has commits your branch no longer has. pulling would just bring them back, so force-push instead to make origin/main match your branch.",
    ],
    ["force push", "forcePush", succeeded(remote), "force-pushed. origin/main now matches your branch."],
    ["force push network", "forcePush", flagged("networkError", remote), "couldn't reach origin/main. check your network or VPN connection."],
    [
      "force push refused, rewound (fallback)",
      "forcePush",
      flagged("nonFastForward", { ...remote, rewound: true }),
      "origin/main has commits your branch no longer has. force-push to make origin/main match your branch.",
    ],
    ["commit auth (fallback)", "commit", flagged("authError"), "you're not logged in to reach this remote."],
    ["stash of 2", "stash", succeeded({ files: 2 }), "saved 2 changed files. bring them back with \"pop\" in the stash tab."],
    ["stash of 1", "stash", succeeded({ files: 1 }), "saved 1 changed file. bring them back with \"pop\" in the stash tab."],
    ["stash of 0", "stash", succeeded({ files: 0 }), "nothing to save, no changed files."],
    [
      "stash of 0, 2 left",
      "stash",
      succeeded({ files: 0, left: 2 }),
      "nothing was set aside: git found no changes to save, so the 2 changed files stayed in your working directory.",
    ],
    [
      "stash of 0, 1 left",
      "stash",
      succeeded({ files: 0, left: 1 }),
      "nothing was set aside: git found no changes to save, so the 1 changed file stayed in your working directory.",
    ],
    ["apply stash", "applyStash", succeeded({ target: "wip" }), 'applied "wip". it\'s still in your stash list too.'],
    ["pop stash", "popStash", succeeded({ target: "wip" }), 'popped "wip". it\'s back in your working directory.'],
    ["drop stash", "dropStash", succeeded({ target: "wip" }), 'dropped "wip" for good.'],
    ["drop of an applied stash", "dropStash", succeeded({ target: "wip", inWorkingTree: true }), 'dropped "wip" for good.'],
    ["commit", "commit", succeeded({ files: 2, branch: "main" }), "committed 2 files to main."],
    ["commit of 0 (no zero text)", "commit", succeeded({ files: 0, branch: "main" }), "committed 0 files to main."],
    ["switch", "switchBranch", succeeded({ branch: "feature", before: "main" }), "now on feature."],
    [
      "switch carrying 1 file",
      "switchBranch",
      succeeded({ branch: "feature", before: "main", carriedOverUncommitted: 1 }),
      "now on feature. heads up: 1 uncommitted file weren't specific to main, so they came along with you.",
    ],
    [
      "switch carrying 3 files from an unknown branch",
      "switchBranch",
      succeeded({ branch: "feature", carriedOverUncommitted: 3 }),
      "now on feature. heads up: 3 uncommitted files weren't specific to the branch you were on, so they came along with you.",
    ],
    ["create branch", "createBranch", succeeded({ branch: "topic", from: "main" }), "now on topic."],
    ["revert of 2", "revert", succeeded({ commits: 2, target: "abc1234" }), "reverted 2 commits back to abc1234."],
    [
      "revert conflict",
      "revert",
      flagged("conflict", { files: ["a.txt"] }),
      "git paused the revert here. a.txt conflict. resolve them in your editor or terminal, then come back and continue.",
    ],
    [
      "reset hard of 2",
      "reset",
      succeeded({ mode: "hard", commits: 2, branch: "main", target: "abc1234" }),
      "moved main back to abc1234 and discarded the 2 commits and their changes.",
    ],
    [
      "reset soft of 1",
      "reset",
      succeeded({ mode: "soft", commits: 1, branch: "main", target: "abc1234" }),
      "moved main back to abc1234. your changes from the 1 commit stay staged, ready to commit again.",
    ],
    [
      "reset mixed of 0",
      "reset",
      succeeded({ mode: "mixed", commits: 0, branch: "main", target: "abc1234" }),
      "moved main back to abc1234. your changes from the 0 commits stay, but unstaged.",
    ],
    [
      "reset mixed leaving files changed",
      "reset",
      succeeded({ mode: "mixed", commits: 2, branch: "main", target: "abc1234", staged: 0, changed: 2 }),
      "moved main back to abc1234. your changes from the 2 commits stay, but unstaged.",
    ],
    [
      "reset mixed past commits that cancel out",
      "reset",
      succeeded({ mode: "mixed", commits: 2, branch: "main", target: "abc1234", staged: 0, changed: 0 }),
      "moved main back to abc1234. the 2 commits added up to no change, so no file is left changed.",
    ],
    [
      "reset soft past commits that cancel out",
      "reset",
      succeeded({ mode: "soft", commits: 2, branch: "main", target: "abc1234", staged: 0, changed: 0 }),
      "moved main back to abc1234. the 2 commits added up to no change, so no file is left changed.",
    ],
    [
      "reset soft past commits that cancel out, with edits in the working directory",
      "reset",
      succeeded({ mode: "soft", commits: 2, branch: "main", target: "abc1234", staged: 0, changed: 1 }),
      "moved main back to abc1234. the 2 commits added up to no change, so nothing is staged.",
    ],
    [
      "reset soft leaving files staged",
      "reset",
      succeeded({ mode: "soft", commits: 1, branch: "main", target: "abc1234", staged: 1, changed: 0 }),
      "moved main back to abc1234. your changes from the 1 commit stay staged, ready to commit again.",
    ],
    [
      "reset hard leaving nothing",
      "reset",
      succeeded({ mode: "hard", commits: 2, branch: "main", target: "abc1234", staged: 0, changed: 0 }),
      "moved main back to abc1234 and discarded the 2 commits and their changes.",
    ],
    ["reset without mode", "reset", succeeded({ commits: 2 }), "done."],
    ["reset with an unknown mode", "reset", succeeded({ mode: "meaning", commits: 2 }), "done."],
    ["undo", "undo", succeeded({ before: "abc1234", after: "def5678" }), "undone."],
    ["undo leaving nothing over", "undo", succeeded({ after: "def5678", staged: 0, changed: 0 }), "undone."],
    ["undo keeping 1 file staged", "undo", succeeded({ staged: 1, changed: 0 }), "undone. 1 file stays staged."],
    [
      "undo keeping 3 files changed",
      "undo",
      succeeded({ staged: 0, changed: 3 }),
      "undone. 3 files stay changed in your working directory.",
    ],
    [
      "undo keeping files staged and changed",
      "undo",
      succeeded({ staged: 2, changed: 1 }),
      "undone. 2 files stay staged and 1 file stays changed in your working directory.",
    ],
    ["merge of 3", "merge", succeeded({ commits: 3, branch: "main", target: "topic" }), "merged topic into main: 3 commits, no conflicts."],
    ["merge of 0", "merge", succeeded({ commits: 0, branch: "main", target: "topic" }), "topic was already merged into main, nothing to do."],
    [
      "merge fast-forward of 0 (fast-forward wins)",
      "merge",
      succeeded({ commits: 0, fastForward: true, branch: "main", target: "topic" }),
      "fast-forwarded main to include topic's 0 commits.",
    ],
    [
      "merge fast-forward of 1",
      "merge",
      succeeded({ commits: 1, fastForward: true, branch: "main", target: "topic" }),
      "fast-forwarded main to include topic's 1 commit.",
    ],
    [
      "merge conflict with files",
      "merge",
      flagged("conflict", { files: ["a.txt", "b.txt"], branch: "main", target: "topic" }),
      "git paused the merge here. a.txt, b.txt conflict. resolve them in your editor or terminal, then come back and continue.",
    ],
    [
      "merge conflict with an empty list",
      "merge",
      flagged("conflict", { files: [] }),
      "git paused the merge here.  conflict. resolve them in your editor or terminal, then come back and continue.",
    ],
    [
      "merge conflict without files",
      "merge",
      flagged("conflict", {}),
      "git paused the merge here. some files conflict. resolve them in your editor or terminal, then come back and continue.",
    ],
    ["pull conflict (fallback)", "pull", flagged("conflict", { files: ["a.txt"] }), "git paused here. resolve the conflicting files, then continue."],
    ["rebase of 4", "rebase", succeeded({ commits: 4, branch: "topic", target: "main" }), "replayed 4 commits from topic onto main."],
    [
      "merge finished with continue",
      "merge",
      succeeded({ commits: 2, fastForward: false, continued: true, branch: "main", target: "topic" }),
      "merged topic into main: 2 commits.",
    ],
    [
      "rebase finished with continue",
      "rebase",
      succeeded({ commits: 2, continued: true, branch: "topic", target: "main" }),
      "replayed 2 commits from topic onto main.",
    ],
    [
      "revert of 1 finished with continue",
      "revert",
      succeeded({ commits: 1, continued: true, target: "abc1234" }),
      "reverted 1 commit back to abc1234.",
    ],
    [
      "rebase conflict with its position",
      "rebase",
      flagged("conflict", { files: ["a.txt"], current: 2, total: 3 }),
      "git paused the rebase on commit 2 of 3. a.txt conflict. resolve them in your editor or terminal, then come back and continue.",
    ],
    [
      "rebase conflict without its position",
      "rebase",
      flagged("conflict", { files: ["a.txt"] }),
      "git paused the rebase here. a.txt conflict. resolve them in your editor or terminal, then come back and continue.",
    ],
    ["plain failure", "commit", failed("  error: nothing added to commit\n"), "error: nothing added to commit"],
    ["plain failure of white space only", "commit", failed(" \n\t\u00a0"), "that command didn't succeed."],
    ["plain failure without text", "push", failed(null), "that command didn't succeed."],
  ])("%s", (_name, kind, result, sentence) => {
    expect(explainResult(kind, result)).toBe(sentence);
  });
});

describe("explainSteps", () => {
  it.each<[string, OperationKind, CommandResult, string[]]>([
    [
      "pull of 3",
      "pull",
      succeeded({ commits: 3, branch: "main", ...remote }),
      ["reached out to origin/main", "found 3 new commits you didn't have yet", "merged them into main"],
    ],
    [
      "pull of 1",
      "pull",
      succeeded({ commits: 1, branch: "main", ...remote }),
      ["reached out to origin/main", "found 1 new commit you didn't have yet", "merged them into main"],
    ],
    ["pull of 0", "pull", succeeded({ commits: 0, ...remote }), ["reached out to origin/main", "it has nothing you don't already have"]],
    ["push of 0", "push", succeeded({ commits: 0, ...remote }), ["checked origin/main", "it already matches your branch, nothing to send"]],
    [
      "push of 2",
      "push",
      succeeded({ commits: 2, branch: "main", ...remote }),
      ["checked what origin/main already has", "sent it the 2 commits it was missing", "origin/main now matches main"],
    ],
    ["stash of 0", "stash", succeeded({ files: 0 }), ["checked your working directory", "nothing tracked was changed, so there was nothing to set aside"]],
    ["stash of 0, 1 left", "stash", succeeded({ files: 0, left: 1 }), ["checked your working directory", "nothing tracked was changed, so there was nothing to set aside"]],
    [
      "stash of 2, nothing left",
      "stash",
      succeeded({ files: 2, left: 0 }),
      ["took every tracked change out of your working directory", "saved 2 files as a stash entry", "your working directory is clean now"],
    ],
    [
      "stash of 3 with 2 untracked, nothing left",
      "stash",
      succeeded({ files: 3, left: 0, untracked: 2 }),
      [
        "took every change out of your working directory, 2 untracked files included",
        "saved 3 files as a stash entry",
        "your working directory is clean now",
      ],
    ],
    [
      "stash of 1 untracked, nothing left",
      "stash",
      succeeded({ files: 1, left: 0, untracked: 1 }),
      [
        "took every change out of your working directory, 1 untracked file included",
        "saved 1 file as a stash entry",
        "your working directory is clean now",
      ],
    ],
    [
      "stash of 2 with 1 untracked, 3 left",
      "stash",
      succeeded({ files: 2, left: 3, untracked: 1 }),
      ["took 2 changed files out of your working directory", "saved 2 files as a stash entry", "3 other changed files stayed in your working directory"],
    ],
    ["drop", "dropStash", succeeded({ target: "wip" }), ["found the stash entry", "deleted it", "the changes it held can't be brought back"]],
    [
      "drop of a stash not in the files",
      "dropStash",
      succeeded({ target: "wip", inWorkingTree: false }),
      ["found the stash entry", "deleted it", "the changes it held can't be brought back"],
    ],
    [
      "drop of a stash still in the files",
      "dropStash",
      succeeded({ target: "wip", inWorkingTree: true }),
      ["found the stash entry", "deleted it", "the changes it held are still in your working directory"],
    ],
    [
      "stash of 2, 3 left",
      "stash",
      succeeded({ files: 2, left: 3 }),
      ["took 2 changed files out of your working directory", "saved 2 files as a stash entry", "3 other changed files stayed in your working directory"],
    ],
    [
      "stash of 1, 1 left",
      "stash",
      succeeded({ files: 1, left: 1 }),
      ["took 1 changed file out of your working directory", "saved 1 file as a stash entry", "1 other changed file stayed in your working directory"],
    ],
    [
      "commit of 1",
      "commit",
      succeeded({ files: 1, branch: "main" }),
      ["packaged the 1 file you staged", "created a new commit on main", "main's tip moved forward to it"],
    ],
    [
      "create branch",
      "createBranch",
      succeeded({ branch: "topic", from: "main" }),
      [
        "created a new branch pointer at main",
        "switched your working directory to it",
        "topic points at the same commit as main for now, they'll diverge once you commit",
      ],
    ],
    [
      "merge fast-forward of 0",
      "merge",
      succeeded({ commits: 0, fastForward: true, branch: "main", target: "topic" }),
      [
        "checked how main and topic relate",
        "main had no commits of its own since diverging, so it just moved forward",
        "no new merge commit was needed",
      ],
    ],
    [
      "merge of 2",
      "merge",
      succeeded({ commits: 2, branch: "main", target: "topic" }),
      ["checked how main and topic relate", "combined topic's 2 commits into main", "main now has a new merge commit joining both histories"],
    ],
    [
      "merge finished with continue",
      "merge",
      succeeded({ commits: 2, fastForward: false, continued: true, branch: "main", target: "topic" }),
      ["checked how main and topic relate", "combined topic's 2 commits into main", "main now has a new merge commit joining both histories"],
    ],
    [
      "rebase finished with continue",
      "rebase",
      succeeded({ commits: 2, continued: true, branch: "topic", target: "main" }),
      ["found the 2 commits unique to topic", "replayed each one on top of main, one at a time", "topic now points at the last replayed commit"],
    ],
    [
      "revert of 2",
      "revert",
      succeeded({ commits: 2, target: "abc1234" }),
      [
        "found the 2 commits after abc1234",
        "created 2 new commits to undo exactly their changes",
        "nothing was deleted, abc1234 and everything after it still exist in history",
      ],
    ],
    [
      "revert of 1",
      "revert",
      succeeded({ commits: 1, target: "abc1234" }),
      [
        "found the 1 commit after abc1234",
        "created 1 new commit to undo exactly their changes",
        "nothing was deleted, abc1234 and everything after it still exist in history",
      ],
    ],
    ["reset (no steps)", "reset", succeeded({ mode: "hard", commits: 2 }), []],
    [
      "undo of an operation it names",
      "undo",
      succeeded({ undoes: "the switch away from main" }),
      ["found exactly what the switch away from main changed", "reversed it", "nothing else was touched"],
    ],
    [
      "undo leaving nothing over",
      "undo",
      succeeded({ staged: 0, changed: 0 }),
      ["found exactly what your last action changed", "reversed it", "nothing else was touched"],
    ],
    [
      "undo keeping changes",
      "undo",
      succeeded({ staged: 2, changed: 1 }),
      [
        "found exactly what your last action changed",
        "reversed it",
        "left your changes in place: 2 files stay staged and 1 file stays changed in your working directory",
      ],
    ],
    ["push refused", "push", flagged("nonFastForward", { ...remote, rewound: true }), []],
    ["pull auth", "pull", flagged("authError", remote), []],
    ["pull network", "pull", flagged("networkError", remote), []],
    ["merge conflict", "merge", flagged("conflict", { files: ["a.txt"] }), []],
    ["plain failure", "commit", failed("fatal: no"), []],
  ])("%s", (_name, kind, result, steps) => {
    expect(explainSteps(kind, result)).toEqual(steps);
  });
});

describe("placeholders", () => {
  it.each([
    [0, "committed 0 files to main."],
    [1, "committed 1 file to main."],
    [2, "committed 2 files to main."],
  ])("{s} for %i", (n, sentence) => {
    expect(explainResult("commit", succeeded({ files: n, branch: "main" }))).toBe(sentence);
  });

  it.each([
    ["absent", {}, "now on the current branch."],
    ["null", { branch: null }, "now on the current branch."],
    ["empty", { branch: "" }, "now on ."],
  ])("a branch that is %s", (_name, data, sentence) => {
    expect(explainResult("switchBranch", succeeded(data))).toBe(sentence);
  });

  it("does not expand a placeholder brought in by a value", () => {
    const data = { branch: "{target}", target: "topic", remote: "{branch}", commits: 1 };
    expect(explainResult("merge", succeeded(data))).toBe("merged topic into {target}: 1 commit, no conflicts.");
    expect(explainResult("pull", succeeded(data))).toBe("pulled 1 commit from {branch}.");
    expect(explainResult("merge", flagged("conflict", { files: ["{branch}.txt"], branch: "{files}" }))).toBe(
      "git paused the merge here. {branch}.txt conflict. resolve them in your editor or terminal, then come back and continue.",
    );
  });
});

describe("buildActionDetails", () => {
  it("describes a successful pull", () => {
    const result = succeeded({ commits: 2, remote: "origin/main", branch: "main", before: "abc1234", after: "def5678" }, "git pull --no-rebase");
    expect(buildActionDetails("pull", result)).toEqual({
      kind: "pull",
      command: "git pull --no-rebase",
      meaning: "downloads new commits from the remote and merges them into your branch.",
      result: "pulled 2 commits from origin/main.",
      steps: ["reached out to origin/main", "found 2 new commits you didn't have yet", "merged them into main"],
      count: 2,
      before: "abc1234",
      after: "def5678",
      isError: false,
      labels: { remote: "origin/main", branch: "main", from: "its starting point", target: "the chosen commit" },
    });
  });

  it.each([
    [{ undoes: "commit 9f8e7d6" }, "reverses commit 9f8e7d6 so things are back to how they were."],
    [{ undoes: 'the stash "On main: login form"' }, 'reverses the stash "On main: login form" so things are back to how they were.'],
    // a caller that could not say which operation
    [{}, "reverses your last action so things are back to how they were."],
  ])("means an undo of what %j names", (data, meaning) => {
    expect(buildActionDetails("undo", succeeded(data)).meaning).toBe(meaning);
  });

  it("says that a revert makes one new commit for each commit it undoes", () => {
    expect(buildActionDetails("revert", succeeded({ commits: 2, target: "abc1234" })).meaning).toBe(
      "undoes commits by adding new commits that reverse them, one for each. nothing is deleted from history.",
    );
  });

  it.each<[string, OperationKind, CommandResult, string]>([
    ["stash, nothing left", "stash", succeeded({ files: 2, left: 0 }), "sets uncommitted changes aside so your working directory is clean."],
    ["stash, 2 left", "stash", succeeded({ files: 1, left: 2 }), "sets some uncommitted changes aside and leaves the rest in your working directory."],
    ["failed stash", "stash", failed("fatal: no"), "sets uncommitted changes aside so your working directory is clean."],
    ["drop", "dropStash", succeeded({ target: "wip", inWorkingTree: false }), 'deletes "wip" for good, the changes it held are gone.'],
    [
      "drop of a stash still in the files",
      "dropStash",
      succeeded({ target: "wip", inWorkingTree: true }),
      'deletes the stash entry "wip" for good. the changes it held are still in your working directory.',
    ],
    ["commit (no such text)", "commit", succeeded({ files: 1, left: 2, branch: "main" }), "saves your staged changes as a new point in your branch's history."],
  ])("means %s", (_name, kind, result, meaning) => {
    expect(buildActionDetails(kind, result).meaning).toBe(meaning);
  });

  it("fills the meaning and keeps only text before and after", () => {
    const details = buildActionDetails("createBranch", succeeded({ branch: "topic", from: "main", before: 5, after: null }));
    expect(details.meaning).toBe("creates a new branch starting from main, and switches to it.");
    expect(details.before).toBeNull();
    expect(details.after).toBeNull();
    expect(details.count).toBe(0);
  });

  it.each<[string, CommandResult]>([
    ["a conflict", flagged("conflict", { files: ["a.txt"] })],
    ["a refused push", flagged("nonFastForward", remote)],
    ["a plain failure", failed("fatal: no")],
  ])("marks %s as an error without steps", (_name, result) => {
    const details = buildActionDetails("merge", result);
    expect(details.isError).toBe(true);
    expect(details.steps).toEqual([]);
  });

  it("counts a numeric text and ignores what is not a number", () => {
    expect(buildActionDetails("stash", succeeded({ files: "4" })).count).toBe(4);
    expect(buildActionDetails("stash", succeeded({ files: "many" })).count).toBe(0);
    expect(buildActionDetails("switchBranch", succeeded({ commits: 3 })).count).toBe(0);
  });
});

describe("labels and conflict files", () => {
  it("falls back per label and writes other values as text", () => {
    expect(explanationLabels({ remote: "origin", branch: "", target: 7 })).toEqual({
      remote: "origin",
      branch: "",
      from: "its starting point",
      target: "7",
    });
  });

  it.each([
    [{ files: ["a.txt", "b.txt"] }, "a.txt, b.txt"],
    [{ files: [] }, ""],
    [{ files: "a.txt" }, "some files"],
    [{}, "some files"],
  ])("files of %j", (data, text) => {
    expect(conflictFilesText(data)).toBe(text);
  });
});

describe("an undo of a push whose revert was made but whose push was refused", () => {
  const made = (commits: number) => ({ ...remote, branch: "main", before: "9f8e7d6", after: "1a2b3c4", revertedCommits: commits });
  const one =
    "the undo is half done: the revert commit 1a2b3c4 is made on main here, but the push was refused, so origin/main still has the commit you pushed.";
  const two =
    "the undo is half done: 2 revert commits, up to 1a2b3c4, are made on main here, but the push was refused, so origin/main still has the commits you pushed.";
  const next = "this undo is off the list, so it won't revert again: pushing is all that's left.";

  it.each<[string, CommandResult, string]>([
    [
      "someone else pushed",
      flagged("nonFastForward", made(1)),
      `${one} someone else pushed to origin/main since you last pulled. pull those commits in, then push again. ${next}`,
    ],
    ["no network", flagged("networkError", made(2)), `${two} couldn't reach origin/main. check your network or VPN connection. ${next}`],
    ["not logged in", flagged("authError", made(1)), `${one} you're not logged in to push to this remote. ${next}`],
    [
      "git's own refusal",
      { ...failed("  remote: hook declined\n"), data: made(1) },
      `${one} remote: hook declined ${next}`,
    ],
    ["a refusal without text", { ...failed(null), data: made(2) }, `${two} that command didn't succeed. ${next}`],
  ])("%s: says what was made here, that the push was refused and why, and what is left", (_name, result, sentence) => {
    const details = buildActionDetails("undo", { ...result, data: { ...result.data, undoes: "the push of main" } });
    expect(details.result).toBe(sentence);
    expect(details.isError).toBe(true);
    expect(details.meaning).toBe("reverses the push of main so things are back to how they were.");
    // HEAD moved here: the changed section shows it.
    expect([details.before, details.after]).toEqual(["9f8e7d6", "1a2b3c4"]);
  });

  it("leaves a refused push that made no revert to the usual texts", () => {
    expect(explainResult("undo", flagged("networkError", remote))).toBe("couldn't reach origin/main. check your network or VPN connection.");
  });
});
