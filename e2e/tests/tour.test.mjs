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

// Draws the emoji in the font of the tour element that shows it and counts
// the coloured pixels: a font without the glyph leaves a box in one colour.
const colouredPixelsOf = `const emoji = arguments[0];
  const holder = [...document.querySelectorAll('[data-testid="tour-offer"] *, [data-testid="tour-card"] *')].find(
    (e) => e.childElementCount === 0 && e.textContent.includes(emoji));
  if (!holder) return -1;
  const style = getComputedStyle(holder);
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = 96;
  const g = canvas.getContext("2d");
  g.font = style.fontSize + " " + style.fontFamily;
  g.textBaseline = "top";
  g.fillStyle = "#000";
  g.fillText(emoji, 8, 8);
  const d = g.getImageData(0, 0, 96, 96).data;
  let coloured = 0;
  for (let i = 0; i < d.length; i += 4)
    if (d[i + 3] > 0 && Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]) > 40) coloured++;
  return coloured;`;

describe("the guided tour", () => {
  let user, repo;
  before(() => {
    user = makeHome({ tourOffered: false });
    repo = makeRepo(user.root);
  });
  after(() => user.cleanup());

  it("is offered once, across restarts, and every step finds its anchor", async () => {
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

describe("the tour's emoji", () => {
  let user, repo, app;
  before(async () => {
    user = makeHome({ tourOffered: false });
    repo = makeRepo(user.root);
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("are drawn in colour on the welcome title and the closing card", async () => {
    const s = app.session;
    await openRepoByPath(s, repo);
    await s.waitFor(offerShown, 15000);
    assert.match(await s.text('[data-testid="tour-offer"]'), /welcome to Vostrel 👋/);
    assert.ok((await s.execute(colouredPixelsOf, ["👋"])) > 20, "the welcome title's 👋 is not drawn");
    await clickButton(s, "show me around");
    for (let i = 0; i < tourIds.length; i++) {
      await s.waitFor(
        `return document.querySelector('[data-testid="tour-card"]')?.textContent.includes(arguments[0])`,
        10000,
        [`step ${i + 1} of 14`],
      );
      await clickButton(s, i === tourIds.length - 1 ? "finish" : "next");
    }
    await s.waitFor(`return document.querySelector('[data-testid="tour-card"]')?.textContent.includes("you're all set")`);
    assert.ok((await s.execute(colouredPixelsOf, ["🌱"])) > 20, "the closing card's 🌱 is not drawn");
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
