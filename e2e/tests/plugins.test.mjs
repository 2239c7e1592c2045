// The shell commands the front end calls, behind the permission gate.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";

// The program's web processes may still be writing their caches for a moment after it stops.
const removeHome = (user) => user && rmSync(user.root, { recursive: true, force: true, maxRetries: 50, retryDelay: 100 });

// Makes a stand-in browser the user's default handler for https and mailto
// links: it writes the address it was given to `marker`.
function installDefaultHandler(home, marker) {
  const apps = join(home, ".local/share/applications");
  mkdirSync(apps, { recursive: true });
  mkdirSync(join(home, ".config"), { recursive: true });
  const handler = join(home, "e2e-browser.sh");
  writeFileSync(handler, `#!/bin/sh\necho "$1" >> '${marker}'\n`, { mode: 0o755 });
  writeFileSync(
    join(apps, "vostrel-e2e-browser.desktop"),
    `[Desktop Entry]\nType=Application\nName=e2e browser\nExec=${handler} %u\n` +
      "MimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n",
  );
  writeFileSync(
    join(home, ".config/mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=vostrel-e2e-browser.desktop\n" +
      "x-scheme-handler/mailto=vostrel-e2e-browser.desktop\n",
  );
}

async function waitForFile(path, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (!existsSync(path) || readFileSync(path, "utf8") === "") {
    if (Date.now() > deadline) throw new Error(`nothing was written to ${path}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  return readFileSync(path, "utf8");
}

describe("shell plugins", () => {
  let user, app, marker;
  before(async () => {
    user = makeHome();
    marker = join(user.root, "opened.txt");
    installDefaultHandler(user.home, marker);
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    removeHome(user);
  });

  it("answers the running version", async () => {
    assert.deepEqual(await app.session.invoke("plugin:app|version"), { ok: true, value: "0.3.2" });
  });

  it("joins paths", async () => {
    const r = await app.session.invoke("plugin:path|join", { paths: ["/home/someone", "repo", "file.txt"] });
    assert.deepEqual(r, { ok: true, value: "/home/someone/repo/file.txt" });
  });

  it("refuses a shell command that the grant leaves out, and a name in other letter case", async () => {
    assert.deepEqual(await app.session.invoke("plugin:window|set_title", { title: "x" }), {
      ok: false,
      error: "Command plugin:window|set_title not allowed by ACL",
    });
    assert.deepEqual(await app.session.invoke("plugin:App|version"), {
      ok: false,
      error: "Command plugin:App|version not allowed by ACL",
    });
  });

  // Opens the picker from the page and answers the X window id of the dialog.
  async function openPicker(title) {
    await app.session.execute(
      `window.__picked = undefined;
       window.vostrel.invoke("plugin:dialog|open", { options: { directory: true, multiple: false, title: arguments[0] } })
         .then((v) => { window.__picked = { ok: true, value: v }; }, (e) => { window.__picked = { ok: false, error: e }; });`,
      [title],
    );
    const deadline = Date.now() + 10000;
    for (;;) {
      try {
        const id = execFileSync("xdotool", ["search", "--name", `^${title}$`], { encoding: "utf8" }).trim().split("\n")[0];
        execFileSync("xdotool", ["windowfocus", "--sync", id]);
        return id;
      } catch {
        if (Date.now() > deadline) throw new Error("the folder picker did not open");
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  }

  it("opens the folder picker with the given title and answers null when it is cancelled", async () => {
    await openPicker("Open a git repository");
    assert.equal(await app.session.execute("return window.__picked === undefined"), true);
    execFileSync("xdotool", ["key", "Escape"]);
    assert.deepEqual(await app.session.waitFor("return window.__picked"), { ok: true, value: null });
  });

  it("hands an https address to the desktop's default handler and refuses a file address", async () => {
    assert.deepEqual(await app.session.invoke("plugin:opener|open_url", { url: "file:///etc/passwd" }), {
      ok: false,
      error: "Not allowed to open url file:///etc/passwd",
    });
    const r = await app.session.invoke("plugin:opener|open_url", { url: "https://git-scm.com/downloads" });
    assert.deepEqual(r, { ok: true, value: null });
    assert.equal(await waitForFile(marker), "https://git-scm.com/downloads\n");
  });

  it("sends a link that opens a new window to the default handler instead of the web view", async () => {
    writeFileSync(marker, "");
    await app.session.execute(
      `const add = (id, href, target, cancel) => {
         const a = document.createElement("a");
         a.id = id; a.href = href; a.textContent = id; a.style.display = "block";
         if (target) a.target = target;
         if (cancel) a.addEventListener("click", (e) => e.preventDefault());
         document.body.appendChild(a);
       };
       add("cancelled", "https://example.com/cancelled", "_blank", true);
       add("same-window", "https://example.com/same-window", "", false);
       add("file", "file:///etc/passwd", "_blank", false);
       add("mail", "mailto:someone@example.com", "_blank", false);`,
    );
    // Links that the script leaves alone first; the handler then sees only the last.
    for (const id of ["cancelled", "same-window", "file", "mail"]) await app.session.click(`#${id}`);
    assert.equal(await waitForFile(marker), "mailto:someone@example.com\n");
    assert.equal(await app.session.execute("return location.href"), "vostrel://app/");
  });
});

describe("version badge", () => {
  it("shows the running version in the repository header with the beta tag", async (t) => {
    const user = makeHome();
    let app;
    try {
      const repo = join(user.root, "demo");
      execFileSync("git", ["init", "-q", "-b", "main", repo], { env: { ...process.env, HOME: user.home } });
      app = await launch({ home: user.home });
      const probe = await app.session.invoke("open_repo", { path: repo });
      if (!probe.ok && probe.error === "command open_repo not found") {
        t.skip("the back end does not open repositories yet");
        return;
      }
      const clickButton = (label) =>
        app.session.waitFor(
          `const b = [...document.querySelectorAll("button")].find((e) => e.textContent.trim() === arguments[0]);
           if (b) b.click();
           return !!b;`,
          10000,
          [label],
        );
      await clickButton("or paste a path instead");
      await app.session.type('input[aria-label="repository path"]', repo);
      await clickButton("open");
      const badge = await app.session.waitFor(
        `const b = [...document.querySelectorAll("header button")].find((e) => e.textContent.startsWith("v0.3.2"));
         return b && { text: b.textContent, shown: getComputedStyle(b.lastElementChild).textTransform };`,
      );
      assert.deepEqual(badge, { text: "v0.3.2beta", shown: "uppercase" });
    } finally {
      await app?.stop();
      removeHome(user);
    }
  });
});
