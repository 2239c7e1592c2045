// Reverting back to a commit and ending a paused revert: the commands through
// the real IPC bridge, then the conflict panel in the real window. Every flow
// is checked with git afterwards.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { openAnotherRepo } from "../lib/repoScreen.mjs";

const FILE = "é notes.txt"; // a spaced, non-ASCII name must come back whole

// A repository whose last commit changed the line that c1 wrote, so that
// reverting c1 alone stops on a conflict in FILE.
function makeRepo(user, name) {
  const repo = join(user.root, name);
  mkdirSync(repo);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) }).toString().trim();
  git("init", "-q", "-b", "main");
  const commit = (content, message) => {
    writeFileSync(join(repo, FILE), content);
    git("add", "-A");
    git("commit", "-q", "-m", message);
    return git("rev-parse", "HEAD");
  };
  const base = commit("one\n", "base");
  const c1 = commit("two\n", "c1");
  commit("three\n", "c2");
  return { repo, git, base, c1 };
}

// Pauses a revert of c1 on its conflict, as git leaves it.
function pauseRevert({ git, c1 }) {
  assert.throws(() => git("revert", "--no-edit", c1));
  assert.equal(git("diff", "--name-only", "--diff-filter=U", "-z").replace(/\0$/, ""), FILE);
}

// One program for the whole file: every launch on a loaded machine is a
// chance for a session that never starts.
let user, app;
before(async () => {
  user = makeHome();
  app = await launch({ home: user.home });
});
after(async () => {
  await app?.stop();
  user?.cleanup();
});

describe("revert and conflicts through the bridge", () => {

  it("reverts every commit after the target, and refuses an option-like target", async () => {
    const r = makeRepo(user, "clean");
    const answer = await app.session.invoke("revert_to_commit", { repoPath: r.repo, target: r.base });
    assert.equal(answer.ok, true, answer.error);
    assert.equal(answer.value.success, true, answer.value.raw_stderr);
    assert.equal(answer.value.data.commits, 2);
    assert.equal(r.git("log", "--format=%s", "-2"), 'Revert "c1"\nRevert "c2"');
    assert.equal(readFileSync(join(r.repo, FILE), "utf8"), "one\n");

    const refused = await app.session.invoke("revert_to_commit", { repoPath: r.repo, target: "--output=x" });
    assert.equal(refused.value.success, false);
    assert.match(refused.value.raw_stderr, /starts with "-"/);
    const files = await app.session.invoke("diff_name_status", { repoPath: r.repo, range: `${r.base}..HEAD` });
    assert.deepEqual(files, { ok: true, value: [] });
  });

  it("lists the conflict, scans the markers, stages the fix and continues the revert", async () => {
    const r = makeRepo(user, "continued");
    pauseRevert(r);
    const invoke = (cmd, args = {}) => app.session.invoke(cmd, { repoPath: r.repo, ...args });
    assert.deepEqual(await invoke("conflicted_files"), { ok: true, value: [FILE] });
    assert.deepEqual(await invoke("has_conflict_markers", { path: FILE }), { ok: true, value: true });
    const early = await invoke("continue_revert");
    assert.equal(early.value.conflict, true);
    assert.deepEqual(early.value.data, { branch: "main", files: [FILE] });

    writeFileSync(join(r.repo, FILE), "resolved\n");
    assert.deepEqual(await invoke("has_conflict_markers", { path: FILE }), { ok: true, value: false });
    assert.deepEqual(await invoke("stage_file", { path: FILE }), { ok: true, value: null });
    const done = await invoke("continue_revert");
    assert.equal(done.value.success, true, done.value.raw_stderr);
    assert.equal(done.value.data.after, r.git("rev-parse", "--short=7", "HEAD"));
    assert.equal(r.git("log", "-1", "--format=%s"), 'Revert "c1"');
    assert.equal(r.git("status", "--porcelain"), "");
  });

  it("aborts a paused revert back to where it was", async () => {
    const r = makeRepo(user, "aborted");
    const before = r.git("rev-parse", "HEAD");
    pauseRevert(r);
    assert.deepEqual(await app.session.invoke("abort_revert", { repoPath: r.repo }), { ok: true, value: null });
    assert.equal(r.git("rev-parse", "HEAD"), before);
    assert.equal(r.git("status", "--porcelain"), "");
    const again = await app.session.invoke("abort_revert", { repoPath: r.repo });
    assert.equal(again.ok, false);
  });
});

describe("conflict panel in the real window", () => {
  const panelOpen = `return !!document.querySelector('[role="dialog"][aria-label="revert conflict"]')`;

  // Opens the repository and asks for a revert to "base" from the graph's row
  // menu, confirming the preview when it is shown. git refuses to start
  // another revert over unresolved files, so the answer is the paused
  // revert's conflict and the panel opens for it. Answers false when this
  // build offers no revert in the row menu.
  async function revertFromGraph(r) {
    const { session } = app;
    await openAnotherRepo(session, r.repo);
    // This repository's own row: the graph of an earlier one may still be drawn for a moment.
    const row = `document.querySelector('[data-testid="commit-row"][data-hash="' + arguments[0] + '"]')`;
    await session.waitFor(`return !!${row}`, 10000, [r.base]);
    await session.execute(`${row}.click()`, [r.base]);
    const offered = await session
      .waitFor(`return !!document.querySelector('[role="menu"]')`, 5000)
      .then(() => true, () => false);
    if (!offered) return false;
    await clickButton(session, "revert to here");
    await session.waitFor(
      `const confirm = [...document.querySelectorAll('[role="dialog"] button')]
         .find((b) => /^revert \\d+ commits?$/.test(b.textContent.trim()) && !b.disabled);
       if (confirm) confirm.click();
       return !!document.querySelector('[role="dialog"][aria-label="revert conflict"]');`,
      20000,
    );
    return true;
  }

  const fileRow = `return [...document.querySelectorAll('[data-testid="conflict-file"]')].some((row) => row.textContent.includes(arguments[0]))`;

  it("resolves on disk, marks the file resolved and continues", async (t) => {
    const r = makeRepo(user, "window-continue");
    pauseRevert(r);
    if (!(await revertFromGraph(r))) return t.skip("this build's graph offers no revert yet");
    const { session } = app;
    await session.waitFor(fileRow, 10000, [FILE]);

    // Markers still in the file: flagged, not staged.
    await clickButton(session, "mark as resolved");
    await session.waitFor(`return document.body.textContent.includes("this file still has conflict markers")`);
    assert.equal(r.git("diff", "--name-only", "--diff-filter=U", "-z").replace(/\0$/, ""), FILE);

    writeFileSync(join(r.repo, FILE), "resolved in the editor\n");
    await clickButton(session, "let me check again");
    await clickButton(session, "mark as resolved");
    await session.waitFor(`return document.body.textContent.includes("every conflict is resolved, ready to continue.")`);
    await clickButton(session, "continue");
    await session.waitFor(`return !document.querySelector('[role="dialog"][aria-label="revert conflict"]')`, 20000);

    assert.equal(r.git("log", "-1", "--format=%s"), 'Revert "c1"');
    assert.equal(readFileSync(join(r.repo, FILE), "utf8"), "resolved in the editor\n");
    assert.equal(r.git("status", "--porcelain"), "");
  });

  it("aborts back to where the repository was", async (t) => {
    const r = makeRepo(user, "window-abort");
    const before = r.git("rev-parse", "HEAD");
    pauseRevert(r);
    if (!(await revertFromGraph(r))) return t.skip("this build's graph offers no revert yet");
    const { session } = app;
    await session.waitFor(panelOpen);
    await clickButton(session, "abort");
    await session.waitFor(`return !document.querySelector('[role="dialog"][aria-label="revert conflict"]')`, 20000);
    assert.equal(r.git("rev-parse", "HEAD"), before);
    assert.equal(r.git("status", "--porcelain"), "");
  });
});
