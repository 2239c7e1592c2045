// Stashing chosen files from the command sidebar, then popping, applying and
// dropping entries from the stash tab, in the real window.

import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { appForSuite } from "../lib/app.mjs";
import { openRepoByPath } from "../lib/repoScreen.mjs";
import { clickInDialog, commitFile, dialogGone, dialogText, gitIn, idle, runSidebar, until } from "../lib/remote_repos.mjs";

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
    assert.equal(read("c.txt"), "new\n", "untracked files stay when everything is stashed");

    await clickInRow(session, "stash@{0}", "apply");
    await idle(session);
    await until(() => read("a.txt") === "a changed\n");
    assert.match(stashList(), /^WIP on main/);

    await clickInRow(session, "stash@{0}", "drop");
    const text = await dialogText(session, "drop this stash?");
    assert.match(text, /this deletes "WIP on main: .*" for good\. the changes it held can't be brought back\./);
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
});
