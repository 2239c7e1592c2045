// Undo in the real window: a commit, a branch creation, a switch and a reset
// are each taken back from the header's undo button and checked with git; an
// undo whose branch moved outside the program is refused and changes nothing;
// the history survives a restart of the program; an undo of a push whose
// push is refused says what it made here and what is left.

import assert from "node:assert/strict";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { launch, makeHome } from "../lib/app.mjs";
import { clickButton } from "../lib/graph_page.mjs";
import {
  clickInDialog,
  idle,
  makeHistoryRepo,
  panelSays,
  pickFromRowMenu,
  selectTab,
  undoButtonReads,
  undoLast,
} from "../lib/history_page.mjs";
import {
  commitFile,
  explained,
  gitIn,
  idle as remoteIdle,
  makeWorkWithRemote,
  runSidebar,
  teammateClone,
} from "../lib/remote_repos.mjs";
import { openRepoByPath } from "../lib/repoScreen.mjs";

describe("undo in the real window", () => {
  let user, app, r;
  before(async () => {
    user = makeHome();
    r = makeHistoryRepo(user, "demo", ["first", "second", "third"]);
    // Made before opening: a new branch alone changes nothing the polling watches.
    r.git("branch", "side", r.hashes[0]);
    app = await launch({ home: user.home });
    await openRepoByPath(app.session, r.repo);
    // The first poll only remembers what it sees; outside changes count after it.
    await new Promise((resolve) => setTimeout(resolve, 2000));
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  async function commitFromPanel(file, message) {
    const s = app.session;
    writeFileSync(join(r.repo, file), "new\n");
    await s.waitFor(selectTab, 10000, ["commit"]);
    await s.waitFor(`return !!document.querySelector('input[aria-label="stage ' + arguments[0] + '"]')`, 10000, [file]);
    await s.click(`input[aria-label="stage ${file}"]`);
    await s.type('textarea[aria-label="commit message"]', message);
    await clickButton(s, "commit 1 file");
    await undoButtonReads(s, "undo commit");
  }

  it("takes a commit back and keeps its change staged", async () => {
    const before = r.git("rev-parse", "HEAD");
    await commitFromPanel("new.txt", "add new");
    assert.equal(r.git("log", "-1", "--format=%s"), "add new");
    await undoLast(app.session, "undo commit");
    // The sentence says what stays, as git's status does.
    await app.session.waitFor(panelSays, 10000, ["undone. 1 file stays staged."]);
    assert.equal(r.git("rev-parse", "HEAD"), before);
    assert.equal(r.git("status", "--porcelain"), "A  new.txt");
    r.git("rm", "-q", "--cached", "new.txt");
    rmSync(join(r.repo, "new.txt"));
  });

  it("takes a branch creation back", async () => {
    const s = app.session;
    await s.waitFor(selectTab, 10000, ["branches"]);
    await s.type('input[aria-label="new branch name"]', "topic");
    await clickButton(s, "create & switch");
    await undoButtonReads(s, "undo new branch");
    assert.equal(r.git("branch", "--show-current"), "topic");
    await undoLast(s, "undo new branch");
    await s.waitFor(panelSays, 10000, ["undone."]);
    assert.equal(r.git("branch", "--show-current"), "main");
    assert.equal(r.git("branch", "--list", "topic"), "");
  });

  it("takes a switch back", async () => {
    const s = app.session;
    await s.waitFor(selectTab, 10000, ["branches"]);
    await s.waitFor(
      `const b = document.querySelector('button[data-branch="side"]');
       if (!b || b.disabled) return false;
       b.click();
       return true;`,
      15000,
    );
    await undoButtonReads(s, "undo switch");
    assert.equal(r.git("branch", "--show-current"), "side");
    await undoLast(s, "undo switch");
    await s.waitFor(panelSays, 10000, ["undone."]);
    assert.equal(r.git("branch", "--show-current"), "main");
  });

  it("takes a mixed reset back with the same mode, leaving the work where it was", async () => {
    const s = app.session;
    writeFileSync(join(r.repo, "first.txt"), "edited, not committed\n");
    await pickFromRowMenu(s, "first", "reset to here");
    await clickInDialog(s, "reset to this commit?", "reset (mixed)");
    await undoButtonReads(s, "undo reset");
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[0]);
    await undoLast(s, "undo reset");
    await s.waitFor(panelSays, 10000, ["undone. 1 file stays changed in your working directory."]);
    await idle(s);
    assert.equal(r.git("rev-parse", "HEAD"), r.hashes[2]);
    // The uncommitted edit survived both resets.
    assert.equal(r.git("status", "--porcelain"), "M first.txt");
    r.git("checkout", "--", "first.txt");
  });

  it("refuses to undo a commit once the branch moved outside the program, and changes nothing", async () => {
    const s = app.session;
    await commitFromPanel("kept.txt", "kept in the program");
    writeFileSync(join(r.repo, "outside.txt"), "outside\n");
    r.git("add", "outside.txt");
    r.git("commit", "-q", "-m", "made outside");
    const head = r.git("rev-parse", "HEAD");
    await undoLast(s, "undo commit");
    await s.waitFor(panelSays, 10000, ["main has moved since then"]);
    await idle(s);
    // Nothing ran, so no command line is shown as if it had.
    assert.equal(await s.execute(`return document.querySelector('aside[aria-label="what happened"]').textContent.includes("git reset")`), false);
    assert.equal(r.git("rev-parse", "HEAD"), head);
    assert.equal(r.git("status", "--porcelain"), "");
    // The entry stays for later.
    await undoButtonReads(s, "undo commit");
  });

  it("keeps the history across a restart of the program", async () => {
    const file = join(r.repo, ".git", "vostrel-undo-history.json");
    const stored = JSON.parse(readFileSync(file, "utf8"));
    assert.deepEqual(
      stored.map((e) => e.kind),
      ["commit"],
    );
    assert.deepEqual(Object.keys(stored[0]), ["id", "kind", "action", "label", "timestamp_ms"]);
    assert.equal(stored[0].action.branch, "main");

    await app.stop();
    app = await launch({ home: user.home });
    await openRepoByPath(app.session, r.repo);
    await undoButtonReads(app.session, "undo commit");

    // A file that cannot be read leaves the program working with an empty history.
    await app.stop();
    writeFileSync(file, '[{"id": "x", "kind": "commit"');
    app = await launch({ home: user.home });
    await openRepoByPath(app.session, r.repo);
    await app.session.waitFor(`return !!document.querySelector('[data-testid="commit-row"]')`);
    assert.equal((await app.session.findAll('[data-testid="undo-button"]')).length, 0);
    const answer = await app.session.invoke("load_undo_history", { repoPath: r.repo });
    assert.equal(answer.ok, false);
    assert.equal(answer.error, "EOF while parsing an object at line 1 column 30");
  });
});

describe("an undo history the program cannot wholly use", () => {
  let user, app, r, file;
  const stored = (id, kind, action) => ({ id, kind, action, label: "undo", timestamp_ms: Date.now() - 60000 });
  before(async () => {
    user = makeHome();
    r = makeHistoryRepo(user, "entries", ["first", "second"]);
    r.git("branch", "topic");
    file = join(r.repo, ".git", "vostrel-undo-history.json");
    writeFileSync(
      file,
      JSON.stringify([
        stored("bad", "commit", null),
        // written before the branch-and-HEAD check: it can never run
        stored("old", "commit", { kind: "commit", targetHash: r.hashes[0].slice(0, 7) }),
        stored("made", "createBranch", { kind: "createBranch", name: "topic", startPoint: "main" }),
        stored("switched", "switchBranch", { kind: "switchBranch", targetBranch: "main" }),
      ]),
    );
    app = await launch({ home: user.home });
    await openRepoByPath(app.session, r.repo);
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("shows the repository with the entries it can use and a one-line notice", async () => {
    const s = app.session;
    await s.waitFor(`return !!document.querySelector('[data-testid="commit-row"]')`);
    await s.waitFor(
      `return document.querySelector('[data-testid="undo-notice"]')?.textContent.includes(arguments[0])`,
      10000,
      ["2 undo entries couldn't be used and were left out of the list."],
    );
    await undoButtonReads(s, "undo new branch");
    assert.equal(await s.text('[data-testid="undo-count"]'), "2");
    // Nothing is written until the list is saved for a reason of its own.
    assert.deepEqual(
      JSON.parse(readFileSync(file, "utf8")).map((e) => e.id),
      ["bad", "old", "made", "switched"],
    );
  });

  it("closes the undo history list when a dialog opens over it", async () => {
    const s = app.session;
    await s.click('[data-testid="undo-count"]');
    await s.find('[data-testid="undo-history"]');
    // Opened from the keyboard: no press outside the list closes it first.
    await s.type('[data-tour="command-stash"] button', "\uE007");
    await s.waitFor(`return !!document.querySelector('[role="dialog"]')`);
    await s.waitFor(`return !document.querySelector('[data-testid="undo-history"]')`, 5000);
    await clickButton(s, "cancel");
    await s.waitFor(`return !document.querySelector('[role="dialog"]')`);
  });

  it("drops the unusable entries at the next save", async () => {
    const s = app.session;
    await s.waitFor(selectTab, 10000, ["branches"]);
    await s.type('input[aria-label="new branch name"]', "later");
    await clickButton(s, "create & switch");
    await s.waitFor(`return document.querySelector('[data-testid="undo-count"]')?.textContent === "3"`);
    assert.equal(r.git("branch", "--show-current"), "later");
    const ids = () => JSON.parse(readFileSync(file, "utf8")).map((e) => e.id);
    for (let tries = 0; ids().length !== 3 && tries < 50; tries++) await new Promise((res) => setTimeout(res, 100));
    const saved = JSON.parse(readFileSync(file, "utf8"));
    assert.deepEqual(saved.slice(1).map((e) => e.id), ["made", "switched"]);
    assert.equal(saved[0].action.kind, "createBranch");
    assert.equal(saved[0].action.name, "later");
  });
});

describe("an undo of a push whose own push is refused", () => {
  let user, app, repos;
  const git = (cwd, ...args) => gitIn(user.home, cwd, ...args);
  before(async () => {
    user = makeHome();
    repos = makeWorkWithRemote(user);
    app = await launch({ home: user.home });
    await openRepoByPath(app.session, repos.work);
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("says the revert was made here, that the push was refused and why, and leaves the remote as it was", async () => {
    const s = app.session;
    // The first push only sets the upstream; the second can be undone.
    await runSidebar(s, "push");
    await explained(s, "pushed 2 commits to origin");
    await remoteIdle(s);
    commitFile(user.home, repos.work, "c.txt", "c\n", "third");
    await runSidebar(s, "push");
    await explained(s, "pushed 1 commit to origin/main");
    await undoButtonReads(s, "undo push");
    const pushed = git(repos.work, "rev-parse", "HEAD");

    const mate = teammateClone(user, repos.remote);
    commitFile(user.home, mate, "d.txt", "d\n", "teammate's work");
    git(mate, "push", "-q", "origin", "main");
    const remoteTip = git(repos.remote, "rev-parse", "refs/heads/main");

    await undoLast(s, "undo push");
    const revert = await s.waitFor(
      `const text = document.querySelector('aside[aria-label="what happened"]')?.textContent ?? "";
       return text.includes("the undo is half done") ? text : false;`,
      30000,
    );
    await remoteIdle(s);
    const made = git(repos.work, "rev-parse", "--short=7", "HEAD");
    assert.ok(
      revert.includes(
        `the undo is half done: the revert commit ${made} is made on main here, but the push was refused, so origin/main still has the commit you pushed. ` +
          "someone else pushed to origin/main since you last pulled. pull those commits in, then push again. " +
          "this undo is off the list, so it won't revert again: pushing is all that's left.",
      ),
      revert,
    );
    // The revert is on the branch, the remote holds the teammate's push, and the entry is gone.
    assert.equal(git(repos.work, "log", "-1", "--format=%s"), 'Revert "third"');
    assert.equal(git(repos.work, "rev-parse", "HEAD~1"), pushed);
    assert.equal(git(repos.remote, "rev-parse", "refs/heads/main"), remoteTip);
    assert.equal((await s.findAll('[data-testid="undo-button"]')).length, 0);
  });
});
