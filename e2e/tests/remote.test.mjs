// Pull, push and force push from the command sidebar in the real window,
// against a local bare remote and a teammate's clone.

import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { appForSuite } from "../lib/app.mjs";
import { openRepoByPath } from "../lib/repoScreen.mjs";
import {
  clickInDialog,
  commitFile,
  dialogGone,
  dialogText,
  explained,
  gitIn,
  idle,
  makeWorkWithRemote,
  runSidebar,
  teammateClone,
  until,
} from "../lib/remote_repos.mjs";

// The flow diagram's nodes: title, sublabel and whether the sublabel is clipped on screen.
const diagramLabels = (session) =>
  session.execute(
    `return [...document.querySelectorAll('aside[aria-label="what happened"] [data-diagram-node]')].map((node) => {
       const sub = node.lastElementChild;
       return { title: node.getAttribute("data-diagram-node"), sublabel: sub.textContent, clipped: sub.scrollWidth > sub.clientWidth };
     });`,
  );

describe("pull, push and force push", () => {
  const suite = appForSuite({ before, after });
  let repos, mate;
  const git = (cwd, ...args) => gitIn(suite.user.home, cwd, ...args);
  const remoteTip = () => git(repos.remote, "rev-parse", "refs/heads/main");
  const head = () => git(repos.work, "rev-parse", "HEAD");

  before(async () => {
    repos = makeWorkWithRemote(suite.user);
    await openRepoByPath(suite.app.session, repos.work);
  });

  it("the first push sets the upstream", async () => {
    const { session } = suite.app;
    await runSidebar(session, "push");
    await idle(session);
    await until(() => git(repos.work, "rev-parse", "--abbrev-ref", "@{u}") === "origin/main");
    assert.equal(remoteTip(), head());
    await explained(session, "pushed 2 commits to origin");
    // The explanation names the branch, and no diagram label is cut.
    await explained(session, "origin now matches main");
    assert.deepEqual(await diagramLabels(session), [
      { title: "your branch", sublabel: "main", clipped: false },
      { title: "remote", sublabel: "origin", clipped: false },
    ]);
  });

  it("after resetting past pushed work, the refused push offers the force push, which succeeds", async () => {
    const { session } = suite.app;
    git(repos.work, "reset", "-q", "--hard", "HEAD~1");
    commitFile(suite.user.home, repos.work, "c.txt", "c\n", "replacement");
    const before = remoteTip();

    await runSidebar(session, "push");
    const text = await dialogText(session, "force push instead?");
    assert.match(text, /origin\/main has commits your branch no longer has - a normal push can't work here/);
    assert.match(text, /removes this commit from it:[0-9a-f]{7} second \(/);
    assert.equal(remoteTip(), before, "the refused push changed nothing");

    await clickInDialog(session, "force push instead?", "force push");
    await dialogGone(session);
    await idle(session);
    await until(() => remoteTip() === head());
    await explained(session, "force-pushed. origin/main now matches your branch.");
  });

  it("a push refused after a teammate's push explains that someone else pushed", async () => {
    const { session } = suite.app;
    mate = teammateClone(suite.user, repos.remote);
    commitFile(suite.user.home, mate, "shared.txt", "theirs\n", "teammate's work");
    git(mate, "push", "-q", "origin", "main");
    commitFile(suite.user.home, repos.work, "shared.txt", "ours\n", "my work");

    await runSidebar(session, "push");
    await idle(session);
    await explained(session, "someone else pushed to origin/main since you last pulled.");
    assert.equal(await session.execute("return !!document.querySelector('[role=dialog]')"), false);
    assert.equal(remoteTip(), git(mate, "rev-parse", "HEAD"));
  });

  it("a pull with a conflict opens the conflict panel as a paused merge", async () => {
    const { session } = suite.app;
    await runSidebar(session, "pull");
    const text = await dialogText(session, "merge conflict");
    assert.match(text, /origin\/main/);
    await session.waitFor(
      `return [...document.querySelectorAll('[data-testid="conflict-file"]')].some((e) => e.textContent.includes("shared.txt"));`,
      15000,
    );
    assert.ok(existsSync(join(repos.work, ".git", "MERGE_HEAD")));
    assert.equal(git(repos.work, "diff", "--name-only", "--diff-filter=U"), "shared.txt");
  });
});

describe("push goes where git would push it", () => {
  const suite = appForSuite({ before, after });
  let repos, fork;
  const git = (cwd, ...args) => gitIn(suite.user.home, cwd, ...args);
  const refsOf = (repo) => git(repo, "for-each-ref", "--format=%(refname) %(objectname)");

  before(async () => {
    repos = makeWorkWithRemote(suite.user);
    git(repos.work, "push", "-q", "-u", "origin", "main");
    fork = join(suite.user.root, "fork.git");
    git(suite.user.root, "init", "-q", "--bare", "-b", "main", fork);
    git(repos.work, "remote", "add", "fork", fork);
    git(repos.work, "switch", "-q", "-c", "feat", "origin/main");
    commitFile(suite.user.home, repos.work, "f.txt", "f\n", "feature work");
    await openRepoByPath(suite.app.session, repos.work);
  });

  it("a branch made from origin/main is refused, and origin's main keeps its commit", async () => {
    const { session } = suite.app;
    const before = refsOf(repos.remote);
    await runSidebar(session, "push");
    await idle(session);
    await explained(session, "feat's upstream is origin/main, which has a different name, so git won't push feat there");
    await explained(session, "git push -u origin feat");
    assert.equal(refsOf(repos.remote), before);
    assert.equal(refsOf(fork), "");
    assert.equal(git(repos.work, "rev-parse", "--abbrev-ref", "feat@{u}"), "origin/main");
  });

  it("with branch.feat.pushRemote set to fork, the push goes to fork's feat", async () => {
    const { session } = suite.app;
    git(repos.work, "config", "branch.feat.pushRemote", "fork");
    const before = refsOf(repos.remote);
    await runSidebar(session, "push");
    await idle(session);
    await explained(session, "git push fork feat");
    await until(() => refsOf(fork) === `refs/heads/feat ${git(repos.work, "rev-parse", "HEAD")}`);
    assert.equal(refsOf(repos.remote), before);
    assert.equal(git(repos.work, "rev-parse", "--abbrev-ref", "feat@{u}"), "origin/main");
  });
});
