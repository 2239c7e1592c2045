// The "what happened" panel in the real window follows the learning-mode switch.

import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { makeRepo, missingRepositoryCommands, openRepoByPath } from "../lib/repoScreen.mjs";

const panel = `document.querySelector('aside[aria-label="what happened"]')`;
const panelShown = `return !!${panel} === arguments[0]`;
// Before any operation the panel invites the user to run one.
const invitationShown = `return !!${panel}?.textContent.includes("run a command to see exactly what it did")`;

describe("what happened panel", () => {
  let user, app;
  before(async () => {
    user = makeHome();
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    if (user) rmSync(user.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  it("shows only while the learning mode is on", async (t) => {
    const missing = await missingRepositoryCommands(app.session);
    if (missing.length > 0) {
      t.skip(`the back end does not answer ${missing.join(", ")} yet`);
      return;
    }
    await openRepoByPath(app.session, makeRepo(user.root));
    assert.ok(await app.session.waitFor(panelShown, 10000, [true]));
    assert.ok(await app.session.waitFor(invitationShown));
    await app.session.click('[data-tour="learning-mode"]');
    assert.ok(await app.session.waitFor(panelShown, 10000, [false]));
    await app.session.click('[data-tour="learning-mode"]');
    assert.ok(await app.session.waitFor(panelShown, 10000, [true]));
  });
});
