import { describe, expect, it } from "vitest";
import {
  mergePreviewText,
  rebasePlanText,
  rebaseProgressText,
  rebasePushedWarningText,
  resetDiscardConfirmText,
  resetModeText,
  resetPushedWarningText,
  revertConfirmText,
  revertMergesText,
} from "./dialogTexts";
import { fillTemplate } from "./fill";

describe("dialog texts", () => {
  it.each<[string, string, string]>([
    [
      "revert of 1",
      revertConfirmText(1, "abc1234"),
      "this adds a new commit that undoes the 1 commit after abc1234. that commit isn't deleted, and this is safe even if it's been pushed. continue?",
    ],
    [
      "revert of 3",
      revertConfirmText(3, "abc1234"),
      "this adds new commits that undo the 3 commits after abc1234. none of them are deleted, and this is safe even if they've been pushed. continue?",
    ],
    [
      "revert past one merge",
      revertMergesText([{ hash: "f00ba12aaaa", message: "Merge branch 'side'" }], "abc1234"),
      `the commits after abc1234 include a merge commit, f00ba12 "Merge branch 'side'", which revert to here can't undo. nothing will run.`,
    ],
    [
      "revert past two merges",
      revertMergesText(
        [
          { hash: "f00ba12aaaa", message: "Merge branch 'b'" },
          { hash: "0dd0dd0bbbb", message: "Merge branch 'a'" },
        ],
        "abc1234",
      ),
      `the commits after abc1234 include 2 merge commits, the newest f00ba12 "Merge branch 'b'", which revert to here can't undo. nothing will run.`,
    ],
    ["merge fast-forward", mergePreviewText("fastForward", 1, "main", "topic", []), "this will fast-forward main to include topic's 1 commit."],
    ["merge clean", mergePreviewText("clean", 2, "main", "topic", []), "this will merge topic into main, 2 commits, no conflicts."],
    [
      "merge conflict",
      mergePreviewText("conflict", 2, "main", "topic", ["a.txt", "b.txt"]),
      "this will merge topic into main, 2 commits, but a.txt, b.txt conflict. you'll need to resolve them.",
    ],
    [
      "merge conflict in one file",
      mergePreviewText("conflict", 1, "main", "topic", ["app.py"]),
      "this will merge topic into main, 1 commit, but app.py conflicts. you'll need to resolve it.",
    ],
    [
      "merge of an unknown outcome",
      mergePreviewText("weird", 2, "main", "topic", ["a.txt"]),
      "this will merge topic into main, 2 commits, but a.txt conflicts. you'll need to resolve it.",
    ],
    [
      "rebase plan",
      rebasePlanText(1, "topic", "main"),
      "this will replay 1 commit from topic onto main, one at a time, giving them new commit hashes.",
    ],
    ["rebase progress", rebaseProgressText(2, 5), "resolving commit 2 of 5..."],
    [
      "rebase warning",
      rebasePushedWarningText(),
      "some of these commits are already on your remote. rebasing rewrites their history, which can cause real problems for anyone who's already pulled them. continue?",
    ],
    ["soft", resetModeText("soft"), "keeps the changes from the commits you're moving past, staged and ready to commit again."],
    ["mixed", resetModeText("mixed"), "keeps the changes from the commits you're moving past, but unstaged, like you never committed them."],
    ["another mode", resetModeText("keep"), "throws away the changes from the commits you're moving past. this can't be undone through the app."],
    [
      "reset warning",
      resetPushedWarningText(),
      "some of these commits are already on your remote. resetting past them will diverge your branch from the shared history. continue?",
    ],
    [
      "discard 1 with uncommitted changes",
      resetDiscardConfirmText(1, true),
      "this will permanently discard 1 commit and its changes. continue? this also throws away the uncommitted changes you have right now.",
    ],
    ["discard 2", resetDiscardConfirmText(2, false), "this will permanently discard 2 commits and their changes. continue?"],
  ])("%s", (_name, text, expected) => {
    expect(text).toBe(expected);
  });

  it("does not expand a placeholder inside a branch name", () => {
    expect(mergePreviewText("clean", 1, "{target}", "topic", [])).toBe("this will merge topic into {target}, 1 commit, no conflicts.");
  });

  it("fills only the given keys", () => {
    expect(fillTemplate("{a} {b} {a}", { a: 1 })).toBe("1 {b} 1");
  });
});
