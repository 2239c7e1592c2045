// Merges and a rebase started from the branches panel in the real window,
// with a bare remote; every outcome is checked with git.

import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { afterEach, beforeEach, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { clickInDialog, dialogText, makeClone, noDialog, openBranchesTab, pick } from "../lib/branches_page.mjs";

describe("merge and rebase in the real window", () => {
  // Each test opens its repository in a program of its own.
  let user, app;
  beforeEach(async () => {
    user = makeHome();
    app = await launch({ home: user.home });
  });
  afterEach(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("merges a diverged branch cleanly into a merge commit", async () => {
    const r = makeClone(user, "clean");
    r.git("switch", "-q", "-c", "feature");
    const theirs = r.commit("feature.txt", "feature\n");
    r.git("switch", "-q", "main");
    const ours = r.commit("main.txt", "main\n");
    const { session } = app;
    await openBranchesTab(session, r.repo);

    await pick(session, "merge-picker", "merge");
    await session.waitFor(`return !!document.querySelector('[role="dialog"][aria-label="merge this branch?"]')`, 15000);
    assert.match(await dialogText(session, "merge this branch?"), /feature/);
    await clickInDialog(session, "merge this branch?", "merge");
    await noDialog(session, "merge this branch?");
    await session.waitFor(`return document.body.textContent.includes("merged feature into main")`, 20000);

    assert.equal(r.git("log", "-1", "--format=%P"), `${ours} ${theirs}`);
    assert.equal(r.git("log", "-1", "--format=%s"), "Merge branch 'feature'");
    assert.equal(r.git("status", "--porcelain"), "");
  });

  it("a conflicting merge is announced and opens the conflict panel", async () => {
    const r = makeClone(user, "clash");
    r.git("switch", "-q", "-c", "feature");
    r.commit("other.md", "theirs too\n");
    r.commit("readme.md", "theirs\n");
    r.git("switch", "-q", "main");
    r.commit("readme.md", "ours\n");
    const { session } = app;
    await openBranchesTab(session, r.repo);

    await pick(session, "merge-picker", "merge");
    await session.waitFor(`return !!document.querySelector('[role="dialog"][aria-label="merge would conflict"]')`, 15000);
    // The commits tab counts the two commits coming in.
    assert.match(
      await dialogText(session, "merge would conflict"),
      /this will merge feature into main, 2 commits, but readme\.md conflicts\. you'll need to resolve it\./,
    );
    await clickInDialog(session, "merge would conflict", "merge");
    await session.waitFor(`return !!document.querySelector('[role="dialog"][aria-label="merge conflict"]')`, 20000);
    await session.waitFor(
      `return [...document.querySelectorAll('[data-testid="conflict-file"]')].some((row) => row.textContent.includes("readme.md"))`,
      15000,
    );

    // The other side of the markers is the branch being merged, not a remote.
    assert.match(await dialogText(session, "merge conflict"), /feature: their side/);
    assert.ok(existsSync(join(r.repo, ".git", "MERGE_HEAD")));
    assert.equal(r.git("diff", "--name-only", "--diff-filter=U"), "readme.md");
  });

  it("warns that two of three commits were pushed, then rebases all three", async () => {
    const r = makeClone(user, "rebase");
    r.git("switch", "-q", "-c", "topic");
    r.commit("t1.txt", "1\n");
    r.commit("t2.txt", "2\n");
    r.git("push", "-q", "-u", "origin", "topic");
    r.commit("t3.txt", "3\n");
    r.git("switch", "-q", "main");
    const target = r.commit("main.txt", "main moved on\n");
    r.git("switch", "-q", "topic");
    const { session } = app;
    await openBranchesTab(session, r.repo);

    const warning = "these commits are already on your remote";
    await pick(session, "rebase-picker", "rebase");
    await session.waitFor(`return !!document.querySelector('[role="dialog"][aria-label="${warning}"]')`, 15000);
    assert.match(await dialogText(session, warning), /2 of the 3 commits to replay are already on origin\/topic\./);
    await clickInDialog(session, warning, "continue anyway");
    await session.waitFor(`return !!document.querySelector('[role="dialog"][aria-label="rebase this branch?"]')`, 15000);
    assert.match(await dialogText(session, "rebase this branch?"), /replay 3 commits from topic onto main/);
    await clickInDialog(session, "rebase this branch?", "rebase");
    await noDialog(session, "rebase this branch?");
    await session.waitFor(`return document.body.textContent.includes("replayed 3 commits from topic onto main")`, 20000);

    assert.equal(r.git("rev-parse", "HEAD~3"), target);
    assert.equal(r.git("log", "--format=%s", "-3"), "change t3.txt\nchange t2.txt\nchange t1.txt");
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "topic");
    assert.equal(r.git("status", "--porcelain"), "");
  });
});
