// Staging in the real window, checked with git: two rows of the commit tab
// ticked in quick succession are both staged, one line of a file without a
// final line feed is staged alone through the hunk line editor, and a partly
// staged file's mixed checkbox stages the rest of it.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { makeRepo, openRepoByPath } from "../lib/repoScreen.mjs";

async function until(read, expected, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  let value = read();
  while (value !== expected && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 100));
    value = read();
  }
  return value;
}

// Leaves checked exactly the added lines whose text is listed (found by each
// line's own checkbox) and no removed line.
const checkOnlyAdded = `const keep = arguments[0];
  const boxes = [...document.querySelectorAll('input[type="checkbox"][title^="include this"]')];
  for (const box of boxes) {
    const row = box.closest('[data-kind]') ?? box.parentElement.parentElement;
    const text = row.textContent.trim().replace(/^[-+\\u2212]\\s*/, "");
    const want = box.title === "include this added line" && keep.includes(text);
    if (box.checked !== want) box.click();
  }
  return boxes.length;`;

describe("staging in the real window", () => {
  let user, app, repo;
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home), encoding: "utf8" });

  before(async () => {
    user = makeHome();
    repo = makeRepo(user.root);
    writeFileSync(join(repo, "one.txt"), "1\n");
    writeFileSync(join(repo, "two.txt"), "2\n");
    writeFileSync(join(repo, "n.txt"), "a\nb");
    git("add", ".");
    git("commit", "-qm", "three files");
    // Hashing a large file keeps git's index lock taken for a while, as a
    // slower disk or a bigger file would for a user.
    writeFileSync(join(repo, "one.txt"), "1 changed\n".repeat(3_000_000));
    writeFileSync(join(repo, "two.txt"), "2 changed\n");
    writeFileSync(join(repo, "n.txt"), "a\nb\nc\nd\n");
    app = await launch({ home: user.home });
    await openRepoByPath(app.session, repo);
    await clickButton(app.session, "commit");
    await app.session.waitFor(`return !!document.querySelector('input[aria-label="stage two.txt"]')`, 15000);
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("stages both of two rows ticked in quick succession", async () => {
    await app.session.execute(`document.querySelector('input[aria-label="stage one.txt"]').click();
      document.querySelector('input[aria-label="stage two.txt"]').click();
      return true;`);
    const staged = () => git("diff", "--cached", "--name-only");
    assert.equal(await until(staged, "one.txt\ntwo.txt\n"), "one.txt\ntwo.txt\n");
    await app.session.waitFor(
      `return ['one.txt', 'two.txt'].every((p) => document.querySelector('input[aria-label="stage ' + p + '"]')?.checked)`,
      15000,
    );
  });

  it("stages one new line of a file whose last line had no line feed", async () => {
    const s = app.session;
    await s.click('[data-path="n.txt"]');
    await s.waitFor(`return document.querySelectorAll('input[title="include this added line"]').length === 3`, 15000);
    assert.equal(await s.execute(checkOnlyAdded, [["d"]]), 4);
    await s.waitFor(
      `const b = document.querySelector('button[title="stage just the checked lines"]');
       if (!b || b.disabled) return false;
       b.click();
       return true;`,
      10000,
    );
    const index = () => git("show", ":n.txt");
    // b gains the line feed it needs to stand before d; nothing else changes.
    assert.equal(await until(index, "a\nb\nd\n"), "a\nb\nd\n");
    assert.equal(readFileSync(join(repo, "n.txt"), "utf8"), "a\nb\nc\nd\n");
  });

  it("shows a partly staged file's checkbox mixed, and a click stages the rest", async () => {
    const s = app.session;
    await clickButton(s, "back to changed files");
    writeFileSync(join(repo, "p.txt"), "x\n");
    git("add", "p.txt");
    writeFileSync(join(repo, "p.txt"), "x\ny\n");
    const box = `document.querySelector('input[aria-label="stage p.txt"]')`;
    await s.waitFor(`const b = ${box}; return !!b && b.indeterminate && !b.checked`, 15000);
    await s.click('input[aria-label="stage p.txt"]');
    const unstaged = () => git("diff", "--name-only", "--", "p.txt");
    assert.equal(await until(unstaged, ""), "");
    assert.equal(git("show", ":p.txt"), "x\ny\n");
    assert.equal(git("status", "--porcelain", "--", "p.txt"), "A  p.txt\n");
    await s.waitFor(`const b = ${box}; return !!b && b.checked && !b.indeterminate`, 15000);
  });
});
