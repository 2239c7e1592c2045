// The branches panel in the real window: a branch created from the panel,
// a switch back, and a merge of that branch started from the panel, each
// checked with git.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import {
  clickBranchRow,
  clickInDialog,
  currentRowIs,
  makeClone,
  noDialog,
  openBranchesTab,
  pick,
} from "../lib/branches_page.mjs";
import { clickButton } from "../lib/graph_page.mjs";

describe("branches panel in the real window", () => {
  let user, app;
  before(async () => {
    user = makeHome();
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("creates a branch, switches back and merges it", async () => {
    const r = makeClone(user, "panel");
    const { session } = app;
    await openBranchesTab(session, r.repo);

    // A name git would refuse is explained and cannot be sent.
    await session.type('input[aria-label="new branch name"]', "-topic");
    await session.waitFor(`return document.body.textContent.includes("can't start with a dash.")`);
    await session.execute(`
      const input = document.querySelector('input[aria-label="new branch name"]');
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
      set.call(input, "");
      input.dispatchEvent(new Event("input", { bubbles: true }));`);

    await session.type('input[aria-label="new branch name"]', "topic");
    await clickButton(session, "create & switch");
    await currentRowIs(session, "topic");
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "topic");
    assert.equal(r.git("rev-parse", "topic"), r.git("rev-parse", "main"));

    const work = r.commit("topic.txt", "work on topic\n", "topic work");

    await clickBranchRow(session, "main");
    await currentRowIs(session, "main");
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "main");

    await pick(session, "merge-picker", "merge");
    await clickInDialog(session, "merge this branch?", "merge");
    await noDialog(session, "merge this branch?");
    await session.waitFor(`return !document.querySelector('[data-branch="topic"]')?.disabled`, 20000);
    assert.equal(r.git("rev-parse", "HEAD"), work); // a fast-forward
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "main");
    assert.equal(r.git("status", "--porcelain"), "");
  });
});
