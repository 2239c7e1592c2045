// The "what happened" panel in the real window follows the learning-mode switch.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { appForSuite } from "../lib/app.mjs";
import { makeRepo, missingRepositoryCommands, openRepoByPath } from "../lib/repoScreen.mjs";

const panel = `document.querySelector('aside[aria-label="what happened"]')`;
const panelShown = `return !!${panel} === arguments[0]`;
// Before any operation the panel invites the user to run one.
const invitationShown = `return !!${panel}?.textContent.includes("run a command to see exactly what it did")`;

describe("what happened panel", () => {
  const suite = appForSuite({ before, after });

  it("shows only while the learning mode is on", async (t) => {
    const missing = await missingRepositoryCommands(suite.app.session);
    if (missing.length > 0) {
      t.skip(`the back end does not answer ${missing.join(", ")} yet`);
      return;
    }
    await openRepoByPath(suite.app.session, makeRepo(suite.user.root));
    assert.ok(await suite.app.session.waitFor(panelShown, 10000, [true]));
    assert.ok(await suite.app.session.waitFor(invitationShown));
    await suite.app.session.click('[data-tour="learning-mode"]');
    assert.ok(await suite.app.session.waitFor(panelShown, 10000, [false]));
    await suite.app.session.click('[data-tour="learning-mode"]');
    assert.ok(await suite.app.session.waitFor(panelShown, 10000, [true]));
  });
});
