// Stashing chosen files from the command sidebar, then popping, applying and
// dropping entries from the stash tab, in the real window; the dialog and the
// tab follow changes made outside the program, and a row shown before the
// list changed never acts on another entry.

import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { appForSuite } from "../lib/app.mjs";
import { focusElsewhere, focusWindow } from "../lib/focus.mjs";
import { undoLast } from "../lib/history_page.mjs";
import { openRepoByPath } from "../lib/repoScreen.mjs";
import {
  clickInDialog,
  commitFile,
  dialogGone,
  dialogText,
  explained,
  gitIn,
  idle,
  runSidebar,
  until,
} from "../lib/remote_repos.mjs";

const pollMs = 1500;
const hasFocus = `return document.hasFocus() === arguments[0]`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The stash tab's rows as "stashRef message", top to bottom.
const shownRows = `return [...document.querySelectorAll('[data-stash-ref]')].map(
  (row) => row.dataset.stashRef + " " + row.querySelector('[title]')?.getAttribute('title')).join("\\n")`;

// The stash dialog's rows as "path checked|unchecked".
const dialogRows = `return [...document.querySelectorAll('[role=dialog] label')].map(
  (l) => l.querySelector('span[title]').getAttribute('title') + " " + (l.querySelector('input').checked ? "checked" : "unchecked")).join(",")`;

// Clicks the enabled button `label` in the stash tab's row of `stashRef`.
async function clickInRow(session, stashRef, label) {
  await session.waitFor(
    `const row = document.querySelector('[data-stash-ref="' + arguments[0] + '"]');
     const b = row && [...row.querySelectorAll('button')].find((e) => e.textContent.trim() === arguments[1] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    15000,
    [stashRef, label],
  );
}

describe("stash", () => {
  const suite = appForSuite({ before, after });
  let repo;
  const git = (...args) => gitIn(suite.user.home, repo, ...args);
  const read = (file) => readFileSync(join(repo, file), "utf8");
  const stashList = () => git("stash", "list", "--format=%gs");

  before(async () => {
    repo = join(suite.user.root, "stashy");
    mkdirSync(repo);
    git("init", "-q", "-b", "main");
    commitFile(suite.user.home, repo, "a.txt", "a\n");
    commitFile(suite.user.home, repo, "b.txt", "b\n");
    writeFileSync(join(repo, "a.txt"), "a changed\n");
    writeFileSync(join(repo, "b.txt"), "b changed\n");
    writeFileSync(join(repo, "c.txt"), "new\n");
    await openRepoByPath(suite.app.session, repo);
  });

  it("stashes only the chosen files under a label", async () => {
    const { session } = suite.app;
    await runSidebar(session, "stash");
    const text = await dialogText(session, "set changes aside");
    assert.match(text, /3\/3 files selected/);
    await session.type('input[aria-label="stash label"]', "wip: e2e");
    await session.waitFor(
      `const box = [...document.querySelectorAll('[role=dialog] label')].find((l) => l.textContent.includes("b.txt"))?.querySelector('input');
       if (box && box.checked) box.click();
       return !!box && !box.checked;`,
    );
    await clickInDialog(session, "set changes aside", "stash 2 files");
    await dialogGone(session);
    await idle(session);
    await until(() => stashList() === "On main: wip: e2e");
    assert.equal(read("a.txt"), "a\n");
    assert.equal(read("b.txt"), "b changed\n");
    assert.equal(existsSync(join(repo, "c.txt")), false);
  });

  it("pops the entry back from the stash tab", async () => {
    const { session } = suite.app;
    await session.waitFor(
      `const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.trim() === "stash");
       tab?.click();
       return !!document.querySelector('[data-tour="stash-tab"]');`,
    );
    await clickInRow(session, "stash@{0}", "pop");
    await idle(session);
    await until(() => stashList() === "");
    assert.equal(read("a.txt"), "a changed\n");
    assert.equal(read("c.txt"), "new\n");
  });

  it("applies an entry and keeps it, then drops it after confirmation", async () => {
    const { session } = suite.app;
    await runSidebar(session, "stash");
    await clickInDialog(session, "set changes aside", "stash 3 files");
    await dialogGone(session);
    await idle(session);
    await until(() => stashList().startsWith("WIP on main"));
    assert.equal(read("a.txt"), "a\n");
    assert.equal(existsSync(join(repo, "c.txt")), false, "a new file ticked with the rest is stashed too");
    assert.equal(git("status", "--porcelain"), "");

    await clickInRow(session, "stash@{0}", "apply");
    await idle(session);
    await until(() => read("a.txt") === "a changed\n");
    assert.equal(read("c.txt"), "new\n");
    assert.match(stashList(), /^WIP on main/);

    await clickInRow(session, "stash@{0}", "drop");
    const text = await dialogText(session, "drop this stash?");
    assert.match(text, /this deletes "WIP on main: .*" for good\. unless you applied it and kept its changes, they can't be brought back\./);
    await clickInDialog(session, "drop this stash?", "cancel");
    await dialogGone(session);
    assert.notEqual(stashList(), "");

    await clickInRow(session, "stash@{0}", "drop");
    await clickInDialog(session, "drop this stash?", "drop stash");
    await dialogGone(session);
    await idle(session);
    await until(() => stashList() === "");
    assert.equal(read("a.txt"), "a changed\n");
  });
  it("the open dialog follows the file list, and its result says what stayed", async () => {
    const { session } = suite.app;
    await session.waitFor(hasFocus, 10000, [true]);
    assert.equal(git("status", "--porcelain"), "M a.txt\n M b.txt\n?? c.txt"); // trimmed
    await runSidebar(session, "stash");
    await session.waitForValue(dialogRows, "a.txt checked,b.txt checked,c.txt checked", 15000);
    await session.waitFor(
      `const box = [...document.querySelectorAll('[role=dialog] label')].find((l) => l.textContent.includes("b.txt"))?.querySelector('input');
       if (box && box.checked) box.click();
       return !!box && !box.checked;`,
    );
    writeFileSync(join(repo, "late.txt"), "made while the dialog was open\n");
    await session.waitForValue(dialogRows, "a.txt checked,b.txt unchecked,c.txt checked,late.txt checked", 4 * pollMs + 10000);
    assert.match(await dialogText(session, "set changes aside"), /3\/4 files selected/);
    await clickInDialog(session, "set changes aside", "stash 3 files");
    await dialogGone(session);
    await idle(session);
    await explained(session, "1 other changed file stayed in your working directory");
    await explained(session, "1 file still changed");
    assert.equal(git("status", "--porcelain"), "M b.txt"); // trimmed
    assert.equal(git("stash", "list", "--format=%gs"), "WIP on main: " + git("log", "-1", "--format=%h %s"));
    assert.equal(git("diff", "--name-only", "stash@{0}^1", "stash@{0}"), "a.txt");
    assert.equal(git("ls-tree", "--name-only", "stash@{0}^3"), "c.txt\nlate.txt");
    git("stash", "drop", "-q");
    git("checkout", "--", "b.txt");
  });

  it("the stash tab follows the list, and a row shown before it changed never drops another entry", async () => {
    const { session } = suite.app;
    await session.waitFor(hasFocus, 10000, [true]);
    await session.waitFor(
      `const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent.trim() === "stash");
       tab?.click();
       return !!document.querySelector('[data-tour="stash-tab"]');`,
    );
    for (const label of ["A", "B", "C", "D"]) {
      writeFileSync(join(repo, "a.txt"), `${label}\n`);
      git("stash", "push", "-q", "-m", label);
    }
    const rows = (list) => session.waitForValue(shownRows, list, 4 * pollMs + 10000);
    await rows("stash@{0} On main: D\nstash@{1} On main: C\nstash@{2} On main: B\nstash@{3} On main: A");

    // As a terminal would: D goes, and the tab reloads within a poll.
    git("stash", "drop", "-q", "stash@{0}");
    await rows("stash@{0} On main: C\nstash@{1} On main: B\nstash@{2} On main: A");
    await clickInRow(session, "stash@{1}", "drop");
    assert.match(await dialogText(session, "drop this stash?"), /this deletes "On main: B" for good/);
    await clickInDialog(session, "drop this stash?", "drop stash");
    await dialogGone(session);
    await idle(session);
    await until(() => stashList() === "On main: C\nOn main: A");

    // Without the focus the window does not poll, so the tab goes on showing
    // C as stash@{0} after C is dropped outside; dropping that row drops nothing.
    const elsewhere = await focusElsewhere();
    let released = false;
    try {
      await session.waitFor(hasFocus, 10000, [false]);
      await sleep(pollMs); // a poll that had started may still finish
      git("stash", "drop", "-q", "stash@{0}");
      await sleep(2 * pollMs);
      await rows("stash@{0} On main: C\nstash@{1} On main: A");
      await clickInRow(session, "stash@{0}", "drop");
      assert.match(await dialogText(session, "drop this stash?"), /this deletes "On main: C" for good/);
      await clickInDialog(session, "drop this stash?", "drop stash");
      await dialogGone(session);
      await idle(session);
      await explained(session, "the stash list has changed since this entry was shown, so nothing was done.");
      assert.equal(stashList(), "On main: A");
      await rows("stash@{0} On main: A");
      await elsewhere.release();
      released = true;
      focusWindow("Vostrel");
      await session.waitFor(hasFocus, 10000, [true]);
    } finally {
      if (!released) await elsewhere.release();
    }
  });

  it("the undo of a stash refuses once that stash is no longer the newest, and touches nothing", async () => {
    const { session } = suite.app;
    assert.equal(stashList(), "On main: A");
    writeFileSync(join(repo, "a.txt"), "mine\n");
    await runSidebar(session, "stash");
    await clickInDialog(session, "set changes aside", "stash 1 file");
    await dialogGone(session);
    await idle(session);
    await until(() => /^WIP on main: .*\nOn main: A$/.test(stashList()));
    await clickInRow(session, "stash@{0}", "pop");
    await idle(session);
    await until(() => stashList() === "On main: A");
    assert.equal(read("a.txt"), "mine\n");

    await undoLast(session, "undo stash");
    await explained(session, "the stash this would bring back isn't the newest one anymore");
    await idle(session);
    assert.equal(stashList(), "On main: A");
    assert.equal(read("a.txt"), "mine\n");
    assert.equal(git("status", "--porcelain"), "M a.txt"); // trimmed
    git("checkout", "--", "a.txt");
    git("stash", "clear");
  });
});
