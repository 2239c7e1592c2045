// The frame in the real window: the open screen, the theme following the
// desktop's colour-scheme preference live, and the learning mode across runs.

import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { makeRepo, missingRepositoryCommands, openRepoByPath } from "../lib/repoScreen.mjs";

// The program may still be flushing its caches for a moment after it stops.
const removeHome = (user) => user && rmSync(user.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });

const dark = { background: "rgb(13, 13, 13)", text: "rgb(255, 255, 255)" };
const light = { background: "rgb(249, 249, 247)", text: "rgb(11, 11, 11)" };
const themeScript = `const s = getComputedStyle(document.body);
  return s.backgroundColor === arguments[0] && s.color === arguments[1];`;

describe("open screen", () => {
  let user, app;
  before(async () => {
    user = makeHome();
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    removeHome(user);
  });

  it("appears once git is found, on the light theme without a preference", async () => {
    await app.session.waitFor(
      "return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'choose a folder')",
    );
    assert.ok(await app.session.waitFor(themeScript, 5000, [light.background, light.text]));
  });
});

// A session bus of the test's own, with no services to activate: the settings
// portal is absent, as under a bare X server. GTK's prefer-dark setting comes
// from settings.ini at launch; a colour-scheme change is then announced on the
// bus the way the portal announces it, and the page must follow it live.
describe("theme", () => {
  let user, app, bus, address;
  before(async () => {
    user = makeHome();
    const config = join(user.root, "bus.conf");
    writeFileSync(
      config,
      `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=${user.root}</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>`,
    );
    bus = spawn("dbus-daemon", [`--config-file=${config}`, "--nofork", "--print-address=1"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    address = await new Promise((resolve, reject) => {
      let out = "";
      bus.stdout.on("data", (d) => {
        out += d;
        if (out.includes("\n")) resolve(out.trim());
      });
      bus.on("exit", (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
    });
    const gtk = join(user.home, ".config", "gtk-3.0");
    mkdirSync(gtk, { recursive: true });
    writeFileSync(join(gtk, "settings.ini"), "[Settings]\ngtk-application-prefer-dark-theme=1\n");
    app = await launch({ home: user.home, env: { DBUS_SESSION_BUS_ADDRESS: address } });
  });
  after(async () => {
    await app?.stop();
    bus?.kill();
    removeHome(user);
  });

  const announce = (scheme) =>
    execFileSync(
      "gdbus",
      [
        "emit",
        "--session",
        "--object-path",
      "/org/freedesktop/portal/desktop",
      "--signal",
      "org.freedesktop.portal.Settings.SettingChanged",
      "'org.freedesktop.appearance'",
      "'color-scheme'",
        `<uint32 ${scheme}>`,
      ],
      { env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address } },
    );

  it("starts dark when GTK prefers dark", async () => {
    assert.ok(await app.session.waitFor(themeScript, 10000, [dark.background, dark.text]));
    assert.equal(await app.session.execute("return matchMedia('(prefers-color-scheme: dark)').matches"), true);
  });

  it("turns light, then dark again, as the desktop's preference changes", async () => {
    announce(2);
    assert.ok(await app.session.waitFor(themeScript, 10000, [light.background, light.text]));
    announce(1);
    assert.ok(await app.session.waitFor(themeScript, 10000, [dark.background, dark.text]));
    announce(0); // no preference reads as light
    assert.ok(await app.session.waitFor(themeScript, 10000, [light.background, light.text]));
  });
});

describe("learning mode across restarts", () => {
  it("keeps a stored choice instead of the default at the next start", async () => {
    const user = makeHome();
    try {
      let app = await launch({ home: user.home });
      await app.session.waitFor("return localStorage.getItem('vostrel:learningMode') === 'true'");
      await app.session.execute("localStorage.setItem('vostrel:learningMode', 'false')");
      await app.stop();
      app = await launch({ home: user.home });
      await app.session.waitFor("return document.querySelectorAll('button').length > 0");
      assert.equal(await app.session.execute("return localStorage.getItem('vostrel:learningMode')"), "false");
      await app.stop();
    } finally {
      removeHome(user);
    }
  });

  it("keeps the switch's position after a restart", async (t) => {
    const user = makeHome();
    let app;
    try {
      app = await launch({ home: user.home });
      const missing = await missingRepositoryCommands(app.session);
      if (missing.length > 0) {
        t.skip(`the back end does not answer ${missing.join(", ")} yet`);
        return;
      }
      const repo = makeRepo(user.root);
      const openTyped = () => openRepoByPath(app.session, repo);
      await openTyped();
      const state = () => app.session.execute("return document.querySelector('[data-tour=\"learning-mode\"]').getAttribute('title')");
      assert.equal(await state(), "learning mode is on, click to turn off");
      await app.session.click('[data-tour="learning-mode"]');
      assert.equal(await state(), "learning mode is off, click to turn on");
      await app.stop();
      app = await launch({ home: user.home });
      await openTyped();
      assert.equal(await state(), "learning mode is off, click to turn on");
    } finally {
      await app?.stop();
      removeHome(user);
    }
  });
});
