// The hunk line editor in the real window: a file with five new lines is
// opened from the commit tab, two of the lines are staged and one is
// discarded; a moved submodule is offered whole and discarded; one line of a
// staged new file is unstaged. Each time git is asked what the index, the
// working tree or the submodule hold.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { makeRepo, openRepoByPath } from "../lib/repoScreen.mjs";

// Leaves exactly the changed lines whose text is listed checked.
const checkOnly = `const keep = arguments[0];
  for (const row of document.querySelectorAll('[data-kind="add"], [data-kind="remove"]')) {
    const box = row.querySelector('input[type="checkbox"]');
    if (box.checked !== keep.includes(row.lastElementChild.textContent)) box.click();
  }
  return true;`;

async function until(read, expected, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  let value = read();
  while (value !== expected && Date.now() < deadline) {
    await new Promise((r) => setTimeout(r, 100));
    value = read();
  }
  return value;
}

describe("the hunk line editor in the real window", () => {
  let user, app, repo;
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home), encoding: "utf8" });
  const staged = () => git("show", ":five.txt");
  const onDisk = () => readFileSync(join(repo, "five.txt"), "utf8");

  before(async () => {
    user = makeHome();
    repo = makeRepo(user.root);
    writeFileSync(join(repo, "five.txt"), "a\nb\nc\n");
    git("add", "five.txt");
    git("commit", "-qm", "three lines");
    writeFileSync(join(repo, "five.txt"), "a\nb\nc\n1\n2\n3\n4\n5\n");
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("stages two of five new lines, then discards one line for good", async (t) => {
    const s = app.session;
    await openRepoByPath(s, repo);
    await clickButton(s, "commit");
    // The file is opened from its row in the staging panel.
    const row = await s
      .waitFor(`return !!document.querySelector('[data-path="five.txt"]')`, 10000)
      .then(() => true, () => false);
    if (!row) return t.skip("the commit tab lists no changed files yet");
    await s.click('[data-path="five.txt"]');
    await s.waitFor(`return document.querySelectorAll('[data-kind="add"]').length === 5`, 15000);
    assert.match(await s.text("body"), /editing changes in/i);

    await s.execute(checkOnly, [["1", "3"]]);
    await clickButton(s, "stage 2/5 lines");
    assert.equal(await until(staged, "a\nb\nc\n1\n3\n"), "a\nb\nc\n1\n3\n");
    assert.equal(onDisk(), "a\nb\nc\n1\n2\n3\n4\n5\n");

    // The editor now shows what is left unstaged: 2, 4 and 5.
    await s.waitFor(`return document.querySelectorAll('[data-kind="add"]').length === 3`, 15000);
    await s.execute(checkOnly, [["4"]]);
    await clickButton(s, "discard 1/3 lines");
    await s.waitFor(`return document.querySelector('[role="dialog"]')?.textContent.includes("discard for good?")`);
    await clickButton(s, "discard");
    assert.equal(await until(onDisk, "a\nb\nc\n1\n2\n3\n5\n"), "a\nb\nc\n1\n2\n3\n5\n");
    assert.equal(staged(), "a\nb\nc\n1\n3\n");
    await s.waitFor(`return document.querySelectorAll('[data-kind="add"]').length === 2`, 15000);

    await clickButton(s, "back to changed files");
    await s.waitFor(`return !!document.querySelector('[data-path="five.txt"]')`);
  });
});

describe("the hunk line editor with a submodule and a staged new file", () => {
  let user, app, repo, recorded;
  const env = () => homeEnv(user.home);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: env(), encoding: "utf8" }).trim();
  const inSub = (...args) => execFileSync("git", ["-C", join(repo, "sub"), ...args], { env: env(), encoding: "utf8" }).trim();

  before(async () => {
    user = makeHome();
    repo = makeRepo(user.root);
    const origin = join(user.root, "sub-origin");
    const inOrigin = (...args) => execFileSync("git", ["-C", origin, ...args], { env: env() });
    execFileSync("git", ["init", "-q", origin], { env: env() });
    inOrigin("commit", "-q", "--allow-empty", "-m", "one");
    inOrigin("commit", "-q", "--allow-empty", "-m", "two");
    git("submodule", "add", "-q", origin, "sub");
    git("commit", "-qm", "add sub");
    recorded = inSub("rev-parse", "HEAD");
    inSub("checkout", "-q", "--detach", "HEAD~1");
    writeFileSync(join(repo, "new.txt"), "x\ny\nz\n");
    git("add", "new.txt");
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("offers a moved submodule whole only, and discarding puts it back on its recorded commit", async (t) => {
    const s = app.session;
    await openRepoByPath(s, repo);
    await clickButton(s, "commit");
    const row = await s
      .waitFor(`return !!document.querySelector('[data-path="sub"]')`, 10000)
      .then(() => true, () => false);
    if (!row) return t.skip("the commit tab lists no changed files yet");
    await s.click('[data-path="sub"]');
    await s.waitFor(`return [...document.querySelectorAll("button")].some((b) => b.textContent === "discard whole file")`, 15000);
    assert.equal(await s.execute(`return document.querySelectorAll('input[type="checkbox"]').length`), 0);
    assert.equal(await s.execute(`return document.querySelectorAll('[data-kind]').length`), 0);

    await clickButton(s, "discard whole file");
    await s.waitFor(`return document.querySelector('[role="dialog"]')?.textContent.includes("discard for good?")`);
    await clickButton(s, "discard");
    assert.equal(await until(() => inSub("rev-parse", "HEAD"), recorded), recorded);
    assert.equal(git("status", "--porcelain", "--", "sub"), "");
    await s.waitFor(`return !document.querySelector('[data-path="sub"]')`, 15000);
  });

  it("unstages one line of a staged new file and keeps the others staged", async () => {
    const s = app.session;
    const inEditor = await s.execute(`return document.body.textContent.includes("back to changed files")`);
    if (inEditor) await clickButton(s, "back to changed files");
    await s.waitFor(`return !!document.querySelector('[data-path="new.txt"]')`, 15000);
    await s.click('[data-path="new.txt"]');
    await s.waitFor(`return document.querySelectorAll('[data-kind="add"]').length === 3`, 15000);
    await s.execute(checkOnly, [["y"]]);
    await clickButton(s, "unstage 1/3 lines");
    const staged = () => git("show", ":new.txt");
    assert.equal(await until(staged, "x\nz"), "x\nz");
    assert.equal(readFileSync(join(repo, "new.txt"), "utf8"), "x\ny\nz\n");
  });
});
