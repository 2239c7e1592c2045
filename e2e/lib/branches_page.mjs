// Repositories with a bare remote and the branches tab's steps, shared by
// the branches and merge end-to-end tests.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { homeEnv } from "./app.mjs";
import { clickButton } from "./graph_page.mjs";
import { openRepoByPath } from "./repoScreen.mjs";

// A bare remote "origin" and a clone of it, `name`, with one commit on main
// pushed and tracked. `git(...)` runs in the clone; `commit(file, content)`
// commits there and answers the new hash.
export function makeClone(user, name) {
  const bare = join(user.root, `${name}.git`);
  const repo = join(user.root, name);
  const env = homeEnv(user.home);
  execFileSync("git", ["init", "-q", "--bare", "-b", "main", bare], { env });
  execFileSync("git", ["clone", "-q", bare, repo], { env, stdio: "ignore" });
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env, encoding: "utf8" }).trim();
  const commit = (file, content, message = `change ${file}`) => {
    mkdirSync(join(repo, file, ".."), { recursive: true });
    writeFileSync(join(repo, file), content);
    git("add", "-A");
    git("commit", "-q", "-m", message);
    return git("rev-parse", "HEAD");
  };
  git("switch", "-q", "-c", "main");
  commit("readme.md", "hello\n", "first");
  git("push", "-q", "-u", "origin", "main");
  return { repo, bare, git, commit };
}

export async function openBranchesTab(session, repo) {
  await openRepoByPath(session, repo);
  await clickButton(session, "branches");
  await session.waitFor(`return !!document.querySelector('[data-tour="branches-tab"]')`);
}

// Clicks the enabled button labelled `label` inside the dialog titled `title`.
export async function clickInDialog(session, title, label, timeoutMs = 15000) {
  await session.waitFor(
    `const d = document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]');
     const b = d && [...d.querySelectorAll("button")].find((e) => e.textContent.trim() === arguments[1] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    timeoutMs,
    [title, label],
  );
}

export const dialogText = (session, title) =>
  session.execute(`return document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]')?.textContent ?? null`, [
    title,
  ]);

export const noDialog = (session, title, timeoutMs = 20000) =>
  session.waitFor(`return !document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]')`, timeoutMs, [title]);

// Clicks a picker's button ("merge" or "rebase") inside its box.
export async function pick(session, anchor, label) {
  await session.waitFor(
    `const box = document.querySelector('[data-tour="' + arguments[0] + '"]');
     const b = box && [...box.querySelectorAll("button")].find((e) => e.textContent.trim() === arguments[1] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    15000,
    [anchor, label],
  );
}

// Waits until the panel lists `name` as the current branch.
export const currentRowIs = (session, name) =>
  session.waitFor(
    `const row = document.querySelector('[data-branch="' + arguments[0] + '"]');
     return !!row && row.disabled && row.textContent.includes("current");`,
    20000,
    [name],
  );

// Clicks a branch's row in the list once it can be clicked.
export const clickBranchRow = (session, name) =>
  session.waitFor(
    `const row = document.querySelector('[data-branch="' + arguments[0] + '"]');
     if (!row || row.disabled) return false;
     row.click();
     return true;`,
    15000,
    [name],
  );
