// A merge or rebase that git holds paused, in the real window: one left
// behind outside the program shows its panel when the repository is opened,
// one stopped by something other than a conflict says what stopped it, and
// continuing explains what was finished. Every flow is checked with git.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";
import { clickInDialog, dialogText, noDialog, pick } from "../lib/branches_page.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import { openAnotherRepo } from "../lib/repoScreen.mjs";

// Makes a stand-in editor the user's default application for text files: it
// writes the path it was given to `marker`.
function installTextEditor(home, marker) {
  const apps = join(home, ".local/share/applications");
  mkdirSync(apps, { recursive: true });
  mkdirSync(join(home, ".config"), { recursive: true });
  const editor = join(home, "e2e-editor.sh");
  writeFileSync(editor, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${marker}'\n`, { mode: 0o755 });
  writeFileSync(
    join(apps, "vostrel-e2e-editor.desktop"),
    `[Desktop Entry]\nType=Application\nName=e2e editor\nExec=${editor} %f\nMimeType=text/plain;\n`,
  );
  writeFileSync(join(home, ".config/mimeapps.list"), "[Default Applications]\ntext/plain=vostrel-e2e-editor.desktop\n");
}

async function waitForFile(path, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (!existsSync(path) || readFileSync(path, "utf8") === "") {
    if (Date.now() > deadline) throw new Error(`nothing was written to ${path}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  return readFileSync(path, "utf8");
}

let user, app, marker;
before(async () => {
  user = makeHome();
  marker = join(user.root, "opened.txt");
  installTextEditor(user.home, marker);
  app = await launch({ home: user.home });
});
after(async () => {
  await app?.stop();
  user?.cleanup();
});

// A repository `name` on main with one commit; `git(...)` runs in it.
function makeRepo(name) {
  const repo = join(user.root, name);
  mkdirSync(repo);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home), encoding: "utf8" }).trim();
  const commit = (file, content, message) => {
    writeFileSync(join(repo, file), content);
    git("add", "-A");
    git("commit", "-q", "-m", message);
    return git("rev-parse", "HEAD");
  };
  git("init", "-q", "-b", "main");
  commit("notes.txt", "base\n", "base");
  return { repo, git, commit };
}

const dialogShown = (title) => `return !!document.querySelector('[role="dialog"][aria-label="${title}"]')`;
const saysSomewhere = `return document.body.textContent.includes(arguments[0])`;

describe("a paused operation in the real window", () => {
  it("a rebase stopped by an untracked file says so, and continues once the file is moved away", async () => {
    const r = makeRepo("untracked");
    r.git("switch", "-q", "-c", "feat");
    r.commit("u.txt", "u\n", "add u");
    r.git("rm", "-q", "u.txt");
    r.git("commit", "-q", "-m", "remove u");
    r.git("switch", "-q", "main");
    const onto = r.commit("main.txt", "main\n", "main moved on");
    r.git("switch", "-q", "feat");
    writeFileSync(join(r.repo, "u.txt"), "mine\n");
    const { session } = app;
    await openAnotherRepo(session, r.repo);
    await clickButton(session, "branches");
    await pick(session, "rebase-picker", "rebase");
    await clickInDialog(session, "rebase this branch?", "rebase");

    await session.waitFor(dialogShown("rebase paused"), 30000);
    const text = await dialogText(session, "rebase paused");
    assert.match(text, /git stopped while replaying your commits onto main, and not because of a conflict/);
    assert.match(text, /untracked working tree files would be overwritten/);
    assert.ok(existsSync(join(r.repo, ".git", "rebase-merge")));

    rmSync(join(r.repo, "u.txt"));
    await clickInDialog(session, "rebase paused", "continue");
    await noDialog(session, "rebase paused", 30000);
    await session.waitFor(saysSomewhere, 20000, ["replayed 2 commits from feat onto main."]);
    assert.ok(!existsSync(join(r.repo, ".git", "rebase-merge")));
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "feat");
    assert.equal(r.git("rev-parse", "HEAD~2"), onto);
    assert.equal(r.git("log", "--format=%s", "-2"), "remove u\nadd u");
  });

  it("a merge left paused shows its panel when opened at a subfolder; open finds the file, continue finishes the merge", async () => {
    const r = makeRepo("left-mid-merge");
    mkdirSync(join(r.repo, "sub"));
    writeFileSync(join(r.repo, "sub", "keep.txt"), "keep\n");
    r.commit("sub/keep.txt", "keep\n", "sub");
    r.git("switch", "-q", "-c", "feature");
    r.commit("notes.txt", "theirs\n", "theirs");
    r.git("switch", "-q", "main");
    const ours = r.commit("notes.txt", "ours\n", "ours");
    assert.throws(() => r.git("merge", "feature"));
    const { session } = app;
    await openAnotherRepo(session, join(r.repo, "sub"));

    await session.waitFor(dialogShown("merge conflict"), 20000);
    const text = await dialogText(session, "merge conflict");
    assert.match(text, /git paused while merging feature\./);
    assert.match(text, /feature: their side/);
    assert.ok(!text.includes("remote: their side"));
    await session.waitFor(
      `return [...document.querySelectorAll('[data-testid="conflict-file"]')].some((row) => row.textContent.includes("notes.txt"))`,
      15000,
    );
    await clickInDialog(session, "merge conflict", "open ↗");
    assert.equal((await waitForFile(marker)).trim(), join(r.repo, "notes.txt"));

    writeFileSync(join(r.repo, "notes.txt"), "ours and theirs\n");
    await clickInDialog(session, "merge conflict", "mark as resolved");
    await clickInDialog(session, "merge conflict", "continue", 20000);
    await noDialog(session, "merge conflict", 30000);
    await session.waitFor(saysSomewhere, 20000, ["merged feature into main: 1 commit."]);
    assert.equal(r.git("log", "-1", "--format=%P"), `${ours} ${r.git("rev-parse", "feature")}`);
    assert.equal(r.git("status", "--porcelain"), "");
  });

  it("a rebase left paused on a conflict shows its panel with the sides named, and abort puts the branch back", async () => {
    const r = makeRepo("left-mid-rebase");
    r.git("switch", "-q", "-c", "topic");
    const tip = r.commit("notes.txt", "mine\n", "mine");
    r.git("switch", "-q", "main");
    const onto = r.commit("notes.txt", "theirs\n", "theirs");
    r.git("switch", "-q", "topic");
    assert.throws(() => r.git("rebase", "main"));
    const { session } = app;
    await openAnotherRepo(session, r.repo);

    await session.waitFor(dialogShown("rebase conflict"), 20000);
    const text = await dialogText(session, "rebase conflict");
    assert.match(text, new RegExp(`${onto.slice(0, 7)}: rebasing onto`));
    assert.match(text, /your commit/);
    await clickInDialog(session, "rebase conflict", "abort");
    await noDialog(session, "rebase conflict", 30000);
    assert.ok(!existsSync(join(r.repo, ".git", "rebase-merge")));
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "topic");
    assert.equal(r.git("rev-parse", "HEAD"), tip);
  });
  it("while a rebase is paused the branches tab names the branch being rebased, not the first branch", async () => {
    const r = makeRepo("paused-tab");
    r.git("switch", "-q", "-c", "clash");
    r.commit("notes.txt", "clash\n", "clash");
    r.git("switch", "-q", "-c", "feat", "main");
    const tip = r.commit("notes.txt", "feat\n", "feat");
    const { session } = app;
    await openAnotherRepo(session, r.repo);
    await clickButton(session, "branches");
    await pick(session, "rebase-picker", "rebase");
    await clickInDialog(session, "rebase this branch?", "rebase");

    await session.waitFor(dialogShown("rebase conflict"), 30000);
    assert.throws(() => r.git("symbolic-ref", "-q", "HEAD")); // git has HEAD detached meanwhile
    const tabText = `return document.querySelector('[data-tour="branches-tab"]')?.textContent ?? ""`;
    const line = "a rebase of feat onto clash is paused. continue or abort it before you start a merge or rebase.";
    await session.waitFor(`${tabText}.includes(arguments[0])`, 20000, [line]);
    const shown = await session.execute(tabText);
    assert.ok(!shown.includes("merge into"), shown);
    assert.ok(!shown.includes("rebase clash onto"), shown);

    await clickInDialog(session, "rebase conflict", "abort");
    await noDialog(session, "rebase conflict", 30000);
    await session.waitFor(`${tabText}.includes("merge into feat")`, 20000);
    assert.ok(!(await session.execute(tabText)).includes(line));
    assert.equal(r.git("rev-parse", "--abbrev-ref", "HEAD"), "feat");
    assert.equal(r.git("rev-parse", "HEAD"), tip);
  });
});
