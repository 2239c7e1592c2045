// The page's web process carries the program's extension, and leaving a
// repository has it hand back the page's unused memory without disturbing
// the window: the same web process goes on drawing, the next repository
// opens as usual, and the repository is untouched.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { after, before, it } from "node:test";
import { childNamed, programPid } from "../../bench/lib/processes.mjs";
import { appForSuite, homeEnv } from "../lib/app.mjs";
import { clickButton, openThroughOpenScreen } from "../lib/graph_page.mjs";
import { makeRepo } from "../lib/repoScreen.mjs";

const suite = appForSuite({ before, after });

const commitRowShown = `return !!document.querySelector('[data-testid="commit-row"]')`;
const openScreenShown = `return [...document.querySelectorAll("button")].some((b) => b.textContent.includes("choose a folder"))`;

it("releases the page's memory after a repository is left, and the window goes on working", async () => {
  const { app, user } = suite;
  const s = app.session;
  const repo = makeRepo(user.root);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) }).toString();
  const atStart = { head: git("rev-parse", "HEAD"), status: git("status", "--porcelain"), refs: git("show-ref") };

  await openThroughOpenScreen(s, repo);
  await s.waitFor(commitRowShown, 20000);
  const web = childNamed(programPid(process.env.VOSTREL_BIN, user.home), "WebKitWebProces");
  assert.ok(web, "the web process was found");
  assert.match(readFileSync(`/proc/${web}/maps`, "utf8"), /libvostrel_web_process\.so/);

  await clickButton(s, "switch repo");
  await s.waitFor(openScreenShown, 10000);
  // The release follows once the page has settled (1.5 s).
  await new Promise((r) => setTimeout(r, 2500));
  assert.equal(childNamed(programPid(process.env.VOSTREL_BIN, user.home), "WebKitWebProces"), web);

  // The open screen kept the typed path.
  await clickButton(s, "open");
  await s.waitFor(commitRowShown, 20000);
  assert.deepEqual({ head: git("rev-parse", "HEAD"), status: git("status", "--porcelain"), refs: git("show-ref") }, atStart);
});
