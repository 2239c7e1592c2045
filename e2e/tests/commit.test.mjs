// Committing from the staging panel in the real window, and the change
// polling: outside changes reload the views while the window has focus, and
// nothing runs git while it has none. A `git` wrapper first on PATH logs
// every git run of the program.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { focusElsewhere, focusWindow } from "../lib/focus.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { makeRepo, openRepoByPath } from "../lib/repoScreen.mjs";

const pollMs = 1500;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A wrapper that appends its arguments to `log`, then runs the real git.
function gitLoggingPath(root, log) {
  const bin = join(root, "bin");
  mkdirSync(bin);
  const realGit = execFileSync("sh", ["-c", "command -v git"], { encoding: "utf8" }).trim();
  writeFileSync(join(bin, "git"), `#!/bin/sh\nprintf '%s\\n' "$*" >> '${log}'\nexec '${realGit}' "$@"\n`);
  chmodSync(join(bin, "git"), 0o755);
  return `${bin}:${process.env.PATH}`;
}

const selectTab = `const t = [...document.querySelectorAll('[role="tab"]')].find((e) => e.textContent.trim() === arguments[0]);
   if (t) t.click();
   return t?.getAttribute("aria-selected") === "true";`;
const rowShown = `return !!document.querySelector('[role="listitem"][data-path="' + arguments[0] + '"]')`;
const checked = `return document.querySelector('input[aria-label="stage ' + arguments[0] + '"]')?.checked === arguments[1]`;
const panelSays = `return !!document.querySelector('aside[aria-label="what happened"]')?.textContent.includes(arguments[0])`;
const sparks = `return document.querySelectorAll('[data-testid="edge-sparks"]').length > 0 === arguments[0]`;
const hasFocus = `return document.hasFocus() === arguments[0]`;

describe("commit and change polling", () => {
  let user, app, repo, log;
  const gitRuns = () => readFileSync(log, "utf8").split("\n").filter(Boolean);
  const isPoll = (line) => line.endsWith("--no-optional-locks status --porcelain");
  const isReload = (line) => line.endsWith("status --porcelain=v1");
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { encoding: "utf8" }).trim();

  before(async () => {
    user = makeHome();
    log = join(user.root, "git-runs.log");
    writeFileSync(log, "");
    repo = makeRepo(user.root);
    for (const name of ["a.txt", "b.txt", "c.txt"]) writeFileSync(join(repo, name), `${name}\n`);
    app = await launch({ home: user.home, env: { PATH: gitLoggingPath(user.root, log) } });
    await openRepoByPath(app.session, repo);
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("stages two files, commits exactly those, explains it and pulses HEAD", async () => {
    const s = app.session;
    await s.waitFor(selectTab, 10000, ["commit"]);
    for (const name of ["a.txt", "b.txt"]) {
      await s.waitFor(rowShown, 10000, [name]);
      await s.click(`input[aria-label="stage ${name}"]`);
      await s.waitFor(checked, 10000, [name, true]);
    }
    assert.ok(await s.execute(checked, ["c.txt", false]));
    await s.type('textarea[placeholder="commit message"]', "add a and b");
    await clickButton(s, "commit 2 files");

    await s.waitFor(panelSays, 10000, ["committed 2 files to main."]);
    assert.ok(await s.execute(selectTab, ["graph"]));
    // The HEAD pulse lights the lineage of HEAD, then ends.
    await s.waitFor(sparks, 10000, [true]);
    await s.waitFor(sparks, 10000, [false]);

    assert.equal(git("log", "-1", "--format=%s"), "add a and b");
    assert.equal(git("show", "--name-only", "--format=", "HEAD"), "a.txt\nb.txt");
    assert.equal(git("rev-list", "--count", "HEAD"), "2");
    assert.equal(git("status", "--porcelain=v1"), "?? c.txt");
    await s.waitFor(selectTab, 10000, ["commit"]);
    assert.equal(await s.execute(`return document.querySelector('textarea[placeholder="commit message"]').value`), "");
  });

  it("reloads the views at the first poll after an outside change", async () => {
    const s = app.session;
    await s.waitFor(hasFocus, 10000, [true]);
    await s.waitFor(selectTab, 10000, ["commit"]);
    await s.waitFor(rowShown, 10000, ["c.txt"]);
    // A poll after the change must have seen it; the reload follows that poll.
    const mark = gitRuns().length;
    writeFileSync(join(repo, "outside.txt"), "from another program\n");
    await s.waitFor(rowShown, 4 * pollMs + 10000, ["outside.txt"]);
    const since = gitRuns().slice(mark);
    const reload = since.findIndex(isReload);
    assert.ok(reload >= 0, since.join("\n"));
    const pollsBefore = since.slice(0, reload).filter(isPoll).length;
    assert.ok(pollsBefore >= 1 && pollsBefore <= 2, since.join("\n"));
  });

  it("runs no git at all while the window has no focus, and polls at once when it comes back", async () => {
    const s = app.session;
    const elsewhere = await focusElsewhere();
    let released = false;
    try {
      await s.waitFor(hasFocus, 10000, [false]);
      await sleep(pollMs); // a poll that had started may still finish
      const mark = gitRuns().length;
      writeFileSync(join(repo, "unseen.txt"), "changed while away\n");
      await sleep(3 * pollMs);
      assert.deepEqual(gitRuns().slice(mark), []);
      assert.ok(await s.execute(rowShown, ["outside.txt"]));
      assert.equal(await s.execute(rowShown, ["unseen.txt"]), false);

      await elsewhere.release();
      released = true;
      const back = gitRuns().length;
      focusWindow("Vostrel");
      await s.waitFor(hasFocus, 10000, [true]);
      await s.waitFor(rowShown, 10000, ["unseen.txt"]);
      assert.ok(gitRuns().slice(back).some(isPoll));
    } finally {
      if (!released) await elsewhere.release();
    }
  });
});
