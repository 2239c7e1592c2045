// What the "what happened" panel shows in the real window: hashes short with
// the full one on hover, paths as a user types them, and nothing left over
// from the repository opened before.

import assert from "node:assert/strict";
import { existsSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { appForSuite } from "../lib/app.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { clickInDialog, makeHistoryRepo, panelSays, pickFromRowMenu, selectTab } from "../lib/history_page.mjs";
import { clickInDialog as clickInNamedDialog, dialogGone, idle, runSidebar, until } from "../lib/remote_repos.mjs";
import { openRepoByPath, openAnotherRepo } from "../lib/repoScreen.mjs";

const panelText = `return document.querySelector('aside[aria-label="what happened"]')?.textContent ?? ""`;

describe("the what-happened panel", () => {
  const suite = appForSuite({ before, after });
  let first, second;

  before(async () => {
    first = makeHistoryRepo(suite.user, "first", ["base", "one", "two"]);
    second = makeHistoryRepo(suite.user, "second", ["start"]);
    writeFileSync(join(second.repo, "g.txt"), "new\n");
    writeFileSync(join(second.repo, "start.txt"), "changed\n");
    await openRepoByPath(suite.app.session, first.repo);
  });

  it("shows a reverted-to commit by its short hash, the full one on hover", async () => {
    const { session } = suite.app;
    const base = first.hashes[0];
    await pickFromRowMenu(session, "base", "revert to here");
    await clickInDialog(session, "revert to this commit?", "revert 2 commits");
    await session.waitFor(panelSays, 15000, [`reverted 2 commits back to ${base.slice(0, 7)}.`]);
    const text = await session.execute(panelText);
    assert.ok(text.includes(`git revert --no-edit ${base.slice(0, 7)}..HEAD`), text);
    assert.equal(text.includes(base), false, text);
    const titles = await session.execute(
      `return [...document.querySelectorAll('aside[aria-label="what happened"] [data-full-hash]')].map((e) => e.title)`,
    );
    assert.ok(titles.length >= 2 && titles.every((t) => t === base), JSON.stringify(titles));
    // Nothing runs past the panel's right edge.
    const overflow = await session.execute(
      `const aside = document.querySelector('aside[aria-label="what happened"]');
       return aside.scrollWidth - aside.clientWidth;`,
    );
    assert.equal(overflow, 0);
    assert.equal(first.git("log", "--format=%s", "-2"), 'Revert "one"\nRevert "two"');
  });

  it("shows a branch name that fits its pill whole, and the cut one whole on hover", async () => {
    const { session } = suite.app;
    await session.waitFor(selectTab, 10000, ["branches"]);
    await session.type('input[aria-label="new branch name"]', "feature-login");
    await clickButton(session, "create & switch");
    await session.waitFor(panelSays, 15000, ["now on feature-login."]);
    // Measured once the pill has sprung in and the page's fonts are in.
    const pills = `return [...document.querySelectorAll('aside[aria-label="what happened"] [data-label-pill]')].map((p) => ({
         text: p.textContent, title: p.title, clipped: p.scrollWidth > p.clientWidth || p.scrollHeight > p.clientHeight }));`;
    const whole = [
      { text: "main", title: "main", clipped: false },
      { text: "feature-login", title: "feature-login", clipped: false },
    ];
    await session
      .waitFor(`return document.fonts.status === "loaded" && JSON.stringify((() => { ${pills} })()) === arguments[0];`, 5000, [JSON.stringify(whole)])
      .catch(() => {});
    assert.deepEqual(await session.execute(pills), whole);
    assert.equal(first.git("branch", "--show-current"), "feature-login");
  });

  it("starts empty in the next repository opened", async () => {
    const { session } = suite.app;
    await openAnotherRepo(session, second.repo);
    await session.waitFor(panelSays, 15000, ["run a command to see exactly what it did"]);
    assert.equal((await session.execute(panelText)).includes("reverted"), false);
  });

  it("names stashed files as typed, without pathspec magic", async () => {
    const { session } = suite.app;
    await runSidebar(session, "stash");
    await session.waitFor(
      `const box = [...document.querySelectorAll('[role=dialog] label')].find((l) => l.textContent.includes("start.txt"))?.querySelector('input');
       if (box && box.checked) box.click();
       return !!box && !box.checked;`,
    );
    await clickInNamedDialog(session, "set changes aside", "stash 1 file");
    await dialogGone(session);
    await idle(session);
    await session.waitFor(panelSays, 15000, ["git stash push --include-untracked -- g.txt"]);
    assert.equal((await session.execute(panelText)).includes(":("), false);
    await until(() => second.git("stash", "list").split("\n").length === 1);
    assert.equal(existsSync(join(second.repo, "g.txt")), false);
    assert.equal(second.git("status", "--porcelain"), "M start.txt");
  });
});
