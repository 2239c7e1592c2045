// Reaching the repository screen in the real window.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { clickButton, openThroughOpenScreen } from "./graph_page.mjs";

const repositoryCommands = ["open_repo", "commit_graph", "status", "list_branches", "list_stashes"];

// The commands that entering a repository needs and the back end does not answer yet.
export async function missingRepositoryCommands(session) {
  const missing = [];
  for (const cmd of repositoryCommands) {
    const r = await session.invoke(cmd, {});
    if (!r.ok && r.error === `command ${cmd} not found`) missing.push(cmd);
  }
  return missing;
}

// A repository "demo" with one commit, inside the test's root folder.
export function makeRepo(root) {
  const path = join(root, "demo");
  mkdirSync(path);
  const git = (...args) => execFileSync("git", ["-C", path, ...args], { env: { ...process.env, HOME: join(root, "home") } });
  git("init", "-q");
  writeFileSync(join(path, "readme.md"), "hello\n");
  git("add", "readme.md");
  git("commit", "-qm", "first");
  return path;
}

// Opens the repository through the typed-path field and waits for its screen.
export async function openRepoByPath(session, path) {
  await openThroughOpenScreen(session, path);
  await session.find('[data-tour="learning-mode"]');
}

// Leaves the open repository with "switch repo", types `path` into the open
// screen's field (shown already when a path was typed before) and waits for
// the repository screen.
export async function switchRepoTo(session, path) {
  await clickButton(session, "switch repo");
  const field = await session.waitFor(
    `if (document.querySelector('input[aria-label="repository path"]')) return "shown";
     const toggle = [...document.querySelectorAll("button")].some((b) => b.textContent.trim() === "or paste a path instead");
     return toggle ? "hidden" : null;`,
  );
  if (field === "hidden") await clickButton(session, "or paste a path instead");
  await session.execute(
    `const field = document.querySelector('input[aria-label="repository path"]');
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(field, arguments[0]);
     field.dispatchEvent(new Event("input", { bubbles: true }));`,
    [path],
  );
  await clickButton(session, "open");
  await session.find('[data-tour="learning-mode"]');
}
