// Long local work in the real window: a commit whose hook runs longer than
// the read limit (made short here through the environment) completes, the
// window shows that it is still running and for how long, and the commit
// lands in the views.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { makeRepo, openRepoByPath } from "../lib/repoScreen.mjs";

const selectTab = `const t = [...document.querySelectorAll('[role="tab"]')].find((e) => e.textContent.trim() === arguments[0]);
   if (t) t.click();
   return t?.getAttribute("aria-selected") === "true";`;
const rowShown = `return !!document.querySelector('[role="listitem"][data-path="' + arguments[0] + '"]')`;
const checked = `return document.querySelector('input[aria-label="stage ' + arguments[0] + '"]')?.checked === arguments[1]`;
const panel = `document.querySelector('aside[aria-label="what happened"]')`;
const panelSays = `return !!${panel}?.textContent.includes(arguments[0])`;
const runningTimeShown = `return /^ · \\d+ s$/.test(${panel}?.querySelector('[data-running-time]')?.textContent ?? "")`;
const pageSays = `return document.body.textContent.includes(arguments[0])`;

describe("long runs", () => {
  let user, app, repo;
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { encoding: "utf8" }).trim();

  before(async () => {
    user = makeHome();
    repo = makeRepo(user.root);
    writeFileSync(join(repo, "notes.txt"), "slow\n");
    // Longer than the read limit below, well within a write's.
    const hook = join(repo, ".git", "hooks", "post-commit");
    writeFileSync(hook, "#!/bin/sh\nsleep 8\n");
    chmodSync(hook, 0o755);
    app = await launch({ home: user.home, env: { VOSTREL_TEST_READ_LIMIT_SECS: "3" } });
    await openRepoByPath(app.session, repo);
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("commits through a hook slower than the read limit, showing the time it takes", async () => {
    const s = app.session;
    await s.waitFor(selectTab, 10000, ["commit"]);
    await s.waitFor(rowShown, 10000, ["notes.txt"]);
    await s.click('input[aria-label="stage notes.txt"]');
    await s.waitFor(checked, 10000, ["notes.txt", true]);
    await s.type('textarea[placeholder="commit message"]', "slow hook commit");
    await clickButton(s, "commit 1 file");

    await s.waitFor(panelSays, 10000, ["running commit…"]);
    await s.waitFor(runningTimeShown, 10000);
    await s.waitFor(panelSays, 30000, ["committed 1 file to main."]);
    assert.equal(await s.execute(`return !!${panel}.querySelector('[data-running-time]')`), false);

    assert.equal(git("log", "-1", "--format=%s"), "slow hook commit");
    assert.equal(git("rev-list", "--count", "HEAD"), "2");
    assert.equal(git("status", "--porcelain=v1"), "");
    await s.waitFor(selectTab, 10000, ["graph"]);
    await s.waitFor(pageSays, 10000, ["slow hook commit"]);
  });
});
