// The guided tour and the git console in the real window.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, it } from "node:test";
import { clickButton } from "../lib/graph_page.mjs";
import { appForSuite, homeEnv, launch, makeHome } from "../lib/app.mjs";
import { makeRepo, openRepoByPath } from "../lib/repoScreen.mjs";

const tourIds = [
  "graph",
  "tab-bar",
  "command-pull",
  "command-push",
  "command-stash",
  "undo-button",
  "commit-button",
  "staging",
  "branches-tab",
  "merge-picker",
  "rebase-picker",
  "concept-conflict",
  "learning-mode",
  "branch-status",
];

const offerShown = `return !!document.querySelector('[data-testid="tour-offer"]')`;

describe("the guided tour", () => {
  let user, repo;
  before(() => {
    user = makeHome({ tourOffered: false });
    repo = makeRepo(user.root);
  });
  after(() => user.cleanup());

  it("is offered once, across restarts, and every step finds its anchor", { skip: "until the undo controls and the branches panel land" }, async () => {
    let app = await launch({ home: user.home });
    try {
      await openRepoByPath(app.session, repo);
      await app.session.waitFor(offerShown, 15000);
      await clickButton(app.session, "show me around");
      for (const [i, id] of tourIds.entries()) {
        await app.session.waitFor(
          `return document.querySelector('[data-testid="tour-card"]')?.textContent.includes(arguments[0])`,
          10000,
          [`step ${i + 1} of 14`],
        );
        if (id !== "concept-conflict") {
          // The anchor is on the page and the spotlight stands on it.
          await app.session
            .waitFor(
              `return !!document.querySelector('[data-tour="' + arguments[0] + '"]') &&
                      !!document.querySelector('[data-testid="tour-spotlight"]')`,
              10000,
              [id],
            )
            .catch(() => assert.fail(`the step "${id}" found no anchor`));
        }
        await clickButton(app.session, i === tourIds.length - 1 ? "finish" : "next");
      }
      await clickButton(app.session, "let's go");
      await app.session.waitFor(`return !document.querySelector('[data-testid="tour-overlay"]')`);
    } finally {
      await app.stop();
    }
    app = await launch({ home: user.home });
    try {
      await openRepoByPath(app.session, repo);
      // Entering has asked whether the tour was offered by the time the graph shows.
      await app.session.waitFor(`return document.querySelectorAll('[data-testid="commit-row"]').length > 0`, 15000);
      await new Promise((r) => setTimeout(r, 1500));
      assert.equal(await app.session.execute(offerShown), false);
    } finally {
      await app.stop();
    }
  });
});

describe("the git console", () => {
  const suite = appForSuite({ before, after });

  it("runs a typed command, shows its output and reloads the views", async () => {
    const repo = makeRepo(suite.user.root);
    const { session } = suite.app;
    await openRepoByPath(session, repo);
    await session.type('input[aria-label="git command"]', "commit --allow-empty -m \"from the console\"\uE007");
    await session.waitFor(
      `return document.querySelector('[data-testid="console-log"]')?.textContent.includes('$ git commit --allow-empty -m "from the console"')`,
      15000,
    );
    // The graph reloads by itself: the new commit is on top.
    await session.waitFor(
      `return document.querySelector('[data-testid="commit-row"]')?.textContent.includes("from the console")`,
      15000,
    );
    const subject = execFileSync("git", ["-C", repo, "log", "-1", "--format=%s"], { env: homeEnv(suite.user.home) });
    assert.equal(subject.toString().trim(), "from the console");
  });
});
