// The window recovers when its web process dies: the page is loaded afresh
// at the open screen (its notice is tested with the front end), and the
// repository is untouched.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, it } from "node:test";
import { fileURLToPath } from "node:url";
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

const xwin = join(dirname(fileURLToPath(import.meta.url)), "../../bench/lib/xwin.py");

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

  // A point inside the open screen's primary button, measured while it shows,
  // so that a change of the screen's texts does not move the check off it.
  await s.find("button");
  const [bx, by] = await s.execute(`
    const b = [...document.querySelectorAll("button")].find((e) => e.textContent.trim() === "choose a folder");
    const r = b.getBoundingClientRect();
    return [Math.round(r.left + 10), Math.round(r.top + r.height / 2)];`);
  await openThroughOpenScreen(s, repo);
  await s.waitFor(`return !!document.querySelector('[data-testid="commit-row"]')`, 20000);
  const program = programOf(user.home);
  const dead = webProcessOf(program);
  assert.ok(dead, "the web process was found");
  const rect = await s.windowRect();

  // The automation session ends with the page, so the new page is looked at on
  // the screen: the open screen's primary button (green into blue) where the
  // graph was.
  const pixel = (x, y) =>
    execFileSync("python3", [xwin, "pixel", String(rect.x + x), String(rect.y + y)]).toString().trim().split(" ").map(Number);
  const isButton = ([r, g, b]) => g - r > 60 && b - r > 60;
  assert.equal(isButton(pixel(bx, by)), false);
  process.kill(Number(dead), "SIGKILL");
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline && !isButton(pixel(bx, by))) await new Promise((r) => setTimeout(r, 200));
  assert.equal(isButton(pixel(bx, by)), true, "the open screen is shown again");
  const fresh = webProcessOf(program);
  assert.ok(fresh && fresh !== dead, "a new web process draws the page");

  assert.deepEqual({ head: git("rev-parse", "HEAD"), status: git("status", "--porcelain"), refs: git("show-ref") }, before);
});
