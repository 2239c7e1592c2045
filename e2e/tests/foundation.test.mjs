// The program starts, shows its embedded front end and answers named commands.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { appForSuite, launch, makeHome } from "../lib/app.mjs";

describe("foundation", () => {
  const suite = appForSuite({ before, after });

  it("opens the window titled Vostrel with a 1200 x 800 content area", async () => {
    assert.equal(await suite.app.session.title(), "Vostrel");
    const size = await suite.app.session.execute("return [window.innerWidth, window.innerHeight]");
    assert.deepEqual(size, [1200, 800]);
  });

  it("loads the page from the embedded table", async () => {
    const href = await suite.app.session.execute("return location.href");
    assert.equal(href, "vostrel://app/");
    assert.ok(await suite.app.session.execute("return !!document.getElementById('root')"));
  });

  it("answers check_git_available with the record", async () => {
    const r = await suite.app.session.invoke("check_git_available");
    assert.equal(r.ok, true);
    assert.equal(r.value.available, true);
    assert.match(r.value.version, /^git version /);
  });

  it("rejects an unknown command and a bad argument with their texts", async () => {
    const unknown = await suite.app.session.invoke("Check_git_available");
    assert.deepEqual(unknown, { ok: false, error: "command Check_git_available not found" });
    const plugin = await suite.app.session.invoke("plugin:nothing|here");
    assert.equal(plugin.ok, false);
  });
});

describe("restart", () => {
  it("keeps local storage across runs", async () => {
    const user = makeHome();
    try {
      let app = await launch({ home: user.home });
      await app.session.execute("localStorage.setItem('vostrel:e2e', 'kept')");
      await app.stop();
      app = await launch({ home: user.home });
      assert.equal(await app.session.execute("return localStorage.getItem('vostrel:e2e')"), "kept");
      await app.stop();
    } finally {
      user.cleanup();
    }
  });
});
