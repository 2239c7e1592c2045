// The window recovers when its web process dies: the page is loaded afresh
// at the open screen with a short notice, and the repository is untouched.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { after, before, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";
import { openThroughOpenScreen } from "../lib/graph_page.mjs";
import { makeRepo } from "../lib/repoScreen.mjs";

// The program started from `home`, and its web process.
function programOf(home) {
  const pids = execFileSync("pgrep", ["-f", process.env.VOSTREL_BIN]).toString().trim().split("\n");
  return pids.find((pid) => readFileSync(`/proc/${pid}/environ`, "utf8").split("\0").includes(`HOME=${home}`));
}
function webProcessOf(program) {
  const children = execFileSync("pgrep", ["-P", program]).toString().trim().split("\n");
  return children.find((pid) => readFileSync(`/proc/${pid}/comm`, "utf8").trim().startsWith("WebKitWebProc"));
}

let user, app;
before(async () => {
  user = makeHome();
  app = await launch({ home: user.home });
});
after(async () => {
  await app?.stop();
  user?.cleanup();
});

it("reloads at the open screen with a notice when the web process is killed, leaving the repository alone", async () => {
  const s = app.session;
  const repo = makeRepo(user.root);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) }).toString();
  const before = { head: git("rev-parse", "HEAD"), status: git("status", "--porcelain"), refs: git("show-ref") };

  await openThroughOpenScreen(s, repo);
  await s.waitFor(`return !!document.querySelector('[data-testid="commit-row"]')`, 20000);
  const program = programOf(user.home);
  const dead = webProcessOf(program);
  assert.ok(dead, "the web process was found");
  process.kill(Number(dead), "SIGKILL");

  // The session may fail while the page is gone; it answers again once reloaded.
  const deadline = Date.now() + 30000;
  let notice = null;
  while (Date.now() < deadline && !notice) {
    try {
      notice = await s.execute(`const n = document.querySelector('[data-testid="restart-notice"]');
        const open = [...document.querySelectorAll('button')].some((b) => b.textContent.includes('choose a folder'));
        return n && open ? n.textContent : null;`);
    } catch {}
    if (!notice) await new Promise((r) => setTimeout(r, 200));
  }
  assert.equal(notice, "the view had to restart, so you're back at the start. nothing in your repositories was changed.");
  const fresh = webProcessOf(program);
  assert.ok(fresh && fresh !== dead, "a new web process draws the page");
  // The page still reaches the back end, and a manual reload is no restart.
  const r = await s.invoke("check_git_available", {});
  assert.equal(r.ok, true, r.error);
  assert.equal(await s.execute("return window.location.search"), "");

  assert.deepEqual({ head: git("rev-parse", "HEAD"), status: git("status", "--porcelain"), refs: git("show-ref") }, before);
});
