// Page helpers for the graph's commit actions and the header's undo controls.

import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { homeEnv } from "./app.mjs";

// A repository with one commit per message, each adding "<message>.txt".
// Returns the path, a git runner and the hashes in order.
export function makeHistoryRepo(user, name, messages) {
  const repo = join(user.root, name);
  mkdirSync(repo);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) }).toString().trim();
  git("init", "-q", "-b", "main");
  const hashes = [];
  for (const message of messages) {
    writeFileSync(join(repo, `${message}.txt`), `${message}\n`);
    git("add", "-A");
    git("commit", "-q", "-m", message);
    hashes.push(git("rev-parse", "HEAD"));
  }
  return { repo, git, hashes };
}

export const panelSays = `return !!document.querySelector('aside[aria-label="what happened"]')?.textContent.includes(arguments[0])`;

export const selectTab = `const t = [...document.querySelectorAll('[role="tab"]')].find((e) => e.textContent.trim() === arguments[0]);
   if (t) t.click();
   return t?.getAttribute("aria-selected") === "true";`;

// Clicks the enabled button labelled `label` inside the dialog titled `title`.
export async function clickInDialog(session, title, label, timeoutMs = 10000) {
  await session.waitFor(
    `const d = document.querySelector('[role="dialog"][aria-label="' + arguments[0] + '"]');
     const b = d && [...d.querySelectorAll('button')].find((e) => e.textContent.trim() === arguments[1] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    timeoutMs,
    [title, label],
  );
}

// Opens the row menu of the commit whose message is `message` and picks `item`.
export async function pickFromRowMenu(session, message, item) {
  await session.waitFor(selectTab, 10000, ["graph"]);
  await session.waitFor(
    `const row = [...document.querySelectorAll('[data-testid="commit-row"]')]
       .find((r) => r.textContent.includes(arguments[0]));
     if (!row) return false;
     if (!document.querySelector('[role="menu"]')) row.click();
     const b = [...document.querySelectorAll('[role="menu"] button')].find((e) => e.textContent.trim() === arguments[1]);
     if (b) b.click();
     return !!b;`,
    10000,
    [message, item],
  );
}

// The header's undo button reads `label` (and is enabled).
export async function undoButtonReads(session, label) {
  await session.waitFor(
    `const b = document.querySelector('[data-testid="undo-button"]');
     return !!b && !b.disabled && b.textContent.trim() === arguments[0];`,
    10000,
    [label],
  );
}

// Presses the header's undo button and confirms "undo this?" with `label`.
export async function undoLast(session, label) {
  await undoButtonReads(session, label);
  // A dialog that is still fading out covers the header.
  await session.waitFor(`return !document.querySelector('[role="dialog"]')`);
  await session.click('[data-testid="undo-button"]');
  await clickInDialog(session, "undo this?", label);
}

// Waits until no operation holds the busy key (the undo button is idle again
// or gone, and no dialog shows its working state).
export async function idle(session) {
  await session.waitFor(
    `return ![...document.querySelectorAll('button')].some((b) => b.textContent.trim() === "working…");`,
    20000,
  );
}
