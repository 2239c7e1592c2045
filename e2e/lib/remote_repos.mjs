// Repositories with a local bare remote and a teammate's clone, and the page
// steps that the remote and stash flows share.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { homeEnv } from "./app.mjs";

// git in `cwd` as the test's user; answers the trimmed output.
export function gitIn(home, cwd, ...args) {
  return execFileSync("git", ["-C", cwd, ...args], { env: homeEnv(home), encoding: "utf8" }).trim();
}

// Writes `content` to `file` in `repo` and commits it.
export function commitFile(home, repo, file, content, message = `change ${file}`) {
  writeFileSync(join(repo, file), content);
  gitIn(home, repo, "add", "--", file);
  gitIn(home, repo, "commit", "-q", "-m", message);
}

// "work" with two commits on main and "origin" = an empty bare "remote.git";
// nothing pushed yet.
export function makeWorkWithRemote(user) {
  const remote = join(user.root, "remote.git");
  const work = join(user.root, "work");
  mkdirSync(work);
  gitIn(user.home, user.root, "init", "-q", "--bare", "-b", "main", remote);
  gitIn(user.home, work, "init", "-q", "-b", "main");
  gitIn(user.home, work, "remote", "add", "origin", remote);
  commitFile(user.home, work, "a.txt", "a\n", "first");
  commitFile(user.home, work, "b.txt", "b\n", "second");
  return { remote, work };
}

// A teammate's clone of `remote`, in a folder of its own.
export function teammateClone(user, remote, name = "mate") {
  const mate = join(user.root, name);
  execFileSync("git", ["clone", "-q", remote, mate], { env: homeEnv(user.home) });
  return mate;
}

// Clicks the sidebar entry once it is enabled (a JS click: the window keeps animating).
export async function runSidebar(session, key) {
  await session.waitFor(
    `const b = document.querySelector('[data-tour="command-' + arguments[0] + '"] button');
     if (b && !b.disabled) { b.click(); return true; }
     return false;`,
    15000,
    [key],
  );
}

// Waits until no operation runs: every sidebar entry enabled again.
export async function idle(session, timeoutMs = 30000) {
  await session.waitFor(
    `const bs = [...document.querySelectorAll('nav[aria-label="commands"] button')];
     return bs.length > 0 && bs.every((b) => !b.disabled);`,
    timeoutMs,
  );
}

// Clicks the enabled button labelled `label` inside the dialog titled `title`.
export async function clickInDialog(session, title, label, timeoutMs = 15000) {
  await session.waitFor(
    `const d = document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]');
     const b = d && [...d.querySelectorAll('button')].find((e) => e.textContent.trim() === arguments[1] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    timeoutMs,
    [title, label],
  );
}

export const dialogText = (session, title) =>
  session.waitFor(
    `return document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]')?.textContent ?? null;`,
    15000,
    [title],
  );

export const dialogGone = (session) =>
  session.waitFor("return !document.querySelector('[role=\"dialog\"]')", 15000);

// Waits until the "what happened" panel's text holds `text`.
export const explained = (session, text, timeoutMs = 30000) =>
  session.waitFor(
    `return !!document.querySelector('aside[aria-label="what happened"]')?.textContent.includes(arguments[0]);`,
    timeoutMs,
    [text],
  );

// Polls `probe` (node side) until it answers true.
export async function until(probe, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    let value = false;
    try {
      value = probe();
    } catch {}
    if (value) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${probe}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
