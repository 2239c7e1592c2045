// The graph's row menu in the real window: a revert after its preview, and
// resets through the reset dialog, each checked with git afterwards.

import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { clickInDialog, idle, makeHistoryRepo, panelSays, pickFromRowMenu, undoButtonReads } from "../lib/history_page.mjs";
import { openRepoByPath } from "../lib/repoScreen.mjs";

describe("commit actions from the graph", () => {
  let user, app;
  beforeEach(async () => {
    user = makeHome();
    app = await launch({ home: user.home });
  });
  afterEach(async () => {
    await app?.stop();
    user?.cleanup();
  });

  const rowWith = `return [...document.querySelectorAll('[data-testid="commit-row"]')].some((r) => r.textContent.includes(arguments[0]))`;
  // The hard reset's second confirmation, and whether the dialog titled
  // arguments[0] says arguments[1].
  const discard = "this can't be recovered";
  const dialogSays = `const d = document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]');
    return !!d && d.textContent.includes(arguments[1]);`;

  it("reverts to a commit after showing what it undoes, and the new commits appear", async () => {
    const r = makeHistoryRepo(user, "revert", ["base", "one", "two"]);
    const s = app.session;
    await openRepoByPath(s, r.repo);
    await pickFromRowMenu(s, "base", "revert to here");
    // The preview names the commits and, on its second tab, the files.
    await s.waitFor(
      `const d = document.querySelector('[role="dialog"][aria-label="revert to this commit?"]');
       return !!d && d.textContent.includes("commits this will undo with new commits, newest first:")
         && d.textContent.includes("files (2)");`,
    );
    await clickInDialog(s, "revert to this commit?", "revert 2 commits");
    await s.waitFor(panelSays, 15000, ["reverted 2 commits back to"]);
    // git made one revert commit per commit undone, and the panel says how many.
    await s.waitFor(panelSays, 10000, ["created 2 new commits to undo exactly their changes"]);
    await s.waitFor(panelSays, 10000, ["2 new commits: undo all of the above"]);
    await s.waitFor(rowWith, 10000, ['Revert "one"']);
    await undoButtonReads(s, "undo revert");
    assert.equal(r.git("log", "--format=%s", "-3"), 'Revert "one"\nRevert "two"\ntwo');
    assert.equal(existsSync(join(r.repo, "one.txt")), false);
    assert.equal(r.git("status", "--porcelain"), "");
  });

  it("offers no revert over a range that holds a merge, says why, and changes nothing", async () => {
    const r = makeHistoryRepo(user, "merged", ["base", "one"]);
    r.git("switch", "-q", "-c", "side", r.hashes[0]);
    writeFileSync(join(r.repo, "side.txt"), "side\n");
    r.git("add", "side.txt");
    r.git("commit", "-q", "-m", "side work");
    r.git("switch", "-q", "main");
    r.git("merge", "-q", "--no-ff", "-m", "Merge branch 'side'", "side");
    const merge = r.git("rev-parse", "HEAD");
    writeFileSync(join(r.repo, "two.txt"), "two\n");
    r.git("add", "two.txt");
    r.git("commit", "-q", "-m", "two");
    const head = r.git("rev-parse", "HEAD");
    const s = app.session;
    await openRepoByPath(s, r.repo);
    await pickFromRowMenu(s, "base", "revert to here");
    const title = "can't revert to this commit";
    await s.waitFor(
      `const d = document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]');
       return !!d && d.textContent.includes(arguments[1]) && !d.textContent.includes("safe")
         && [...d.querySelectorAll("button")].filter((b) => b.closest('[role="tablist"]') === null).map((b) => b.textContent.trim()).join("|") === "close";`,
      10000,
      [title, `include a merge commit, ${merge.slice(0, 7)} "Merge branch 'side'", which revert to here can't undo. nothing will run.`],
    );
    await clickInDialog(s, title, "close");
    await s.waitFor(`return !document.querySelector('[role="dialog"]')`);
    await idle(s);
    assert.equal(r.git("rev-parse", "HEAD"), head);
    assert.equal(r.git("log", "--format=%s", "-1"), "two");
    assert.equal(r.git("status", "--porcelain"), "");
    assert.equal(existsSync(join(r.repo, ".git", "REVERT_HEAD")), false);
    assert.equal(existsSync(join(r.repo, ".git", "sequencer")), false);
  });

  it("resets hard past pushed commits after the warning and the last confirmation", async () => {
    const r = makeHistoryRepo(user, "reset", ["base", "one", "two"]);
    const remote = join(user.root, "remote.git");
    r.git("init", "-q", "--bare", remote);
    r.git("remote", "add", "origin", remote);
    r.git("push", "-q", "-u", "origin", "main");
    const s = app.session;
    await openRepoByPath(s, r.repo);
    await pickFromRowMenu(s, "base", "reset to here");
    await clickInDialog(s, "these commits are already on your remote", "continue anyway");
    await s.click('[data-testid="reset-mode-hard"] input');
    await clickInDialog(s, "reset to this commit?", "reset (hard)");
    await clickInDialog(s, "this can't be recovered", "yes, discard and reset");
    await s.waitFor(panelSays, 15000, ["moved main back to"]);
    await idle(s);
    await undoButtonReads(s, "undo reset");
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[0]);
    assert.equal(r.git("status", "--porcelain"), "");
    assert.equal(existsSync(join(r.repo, "two.txt")), false);
    assert.equal(r.git("rev-parse", "origin/main"), r.hashes[2]);
  });

  it("resets softly, keeping the changes staged, and cancelling runs nothing", async () => {
    const r = makeHistoryRepo(user, "soft", ["base", "one", "two"]);
    const s = app.session;
    await openRepoByPath(s, r.repo);
    await pickFromRowMenu(s, "one", "reset to here");
    await clickInDialog(s, "reset to this commit?", "cancel");
    await s.waitFor(`return !document.querySelector('[role="dialog"]')`);
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[2]);

    await pickFromRowMenu(s, "base", "reset to here");
    await s.click('[data-testid="reset-mode-soft"] input');
    await clickInDialog(s, "reset to this commit?", "reset (soft)");
    await s.waitFor(panelSays, 15000, ["stay staged"]);
    // The rows of the commits reset away fade out, then leave the page.
    await s.waitFor(
      `return !document.querySelector('[data-leaving]') && !document.querySelector('[data-hash="' + arguments[0] + '"]')`,
      5000,
      [r.hashes[2]],
    );
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[0]);
    assert.equal(r.git("status", "--porcelain"), "A  one.txt\nA  two.txt");
  });

  it("checks its facts again before a hard reset: an edit made while the dialog was open is kept and the warning shows again", async () => {
    const r = makeHistoryRepo(user, "recheck", ["base", "one", "two"]);
    const s = app.session;
    await openRepoByPath(s, r.repo);
    await pickFromRowMenu(s, "base", "reset to here");
    await s.click('[data-testid="reset-mode-hard"] input');
    await clickInDialog(s, "reset to this commit?", "reset (hard)");
    await s.waitFor(dialogSays, 10000, [discard, "permanently discard 2 commits"]);
    // The dialog was confirmed on a clean working directory; an editor saves meanwhile.
    writeFileSync(join(r.repo, "one.txt"), "edited while the dialog was open\n");
    await clickInDialog(s, discard, "yes, discard and reset");
    await s.waitFor(dialogSays, 10000, [discard, "uncommitted changes that it didn't have when you confirmed, so nothing was reset."]);
    await s.waitFor(dialogSays, 10000, [discard, "this also throws away the uncommitted changes you have right now."]);
    await idle(s);
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[2]);
    assert.equal(r.git("status", "--porcelain"), "M one.txt");
    assert.equal(readFileSync(join(r.repo, "one.txt"), "utf8"), "edited while the dialog was open\n");

    // Confirmed again, now knowing about the edit: the reset runs.
    await clickInDialog(s, discard, "yes, discard and reset");
    await s.waitFor(panelSays, 15000, ["moved main back to"]);
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[0]);
    assert.equal(r.git("status", "--porcelain"), "");
  });

  for (const edit of [
    { what: "another tracked file edited meanwhile", file: "one.txt", content: "one, edited in an editor\n" },
    { what: "the dirty file edited further", file: "base.txt", content: "base, edited\nand edited again\n" },
  ]) {
    it(`keeps work done while a hard reset waits on dirty files: ${edit.what} is not thrown away`, async () => {
      const r = makeHistoryRepo(user, "stamp", ["base", "one", "two"]);
      writeFileSync(join(r.repo, "base.txt"), "base, edited\n");
      const s = app.session;
      await openRepoByPath(s, r.repo);
      await pickFromRowMenu(s, "base", "reset to here");
      await s.click('[data-testid="reset-mode-hard"] input');
      await clickInDialog(s, "reset to this commit?", "reset (hard)");
      // The dialog promises to discard the changes there are now.
      await s.waitFor(dialogSays, 10000, [discard, "this also throws away the uncommitted changes you have right now."]);
      writeFileSync(join(r.repo, edit.file), edit.content);
      await clickInDialog(s, discard, "yes, discard and reset");
      await s.waitFor(dialogSays, 10000, [discard, "your uncommitted changes changed since you confirmed, so nothing was reset."]);
      await idle(s);
      assert.equal(r.git("rev-parse", "HEAD"), r.hashes[2]);
      const kept = { "base.txt": "base, edited\n", [edit.file]: edit.content };
      for (const [file, content] of Object.entries(kept)) assert.equal(readFileSync(join(r.repo, file), "utf8"), content);
      assert.equal(r.git("status", "--porcelain"), Object.keys(kept).sort().map((f) => ` M ${f}`).join("\n").trim());
    });
  }
});
