// Force push from the real window moves only the current branch on the
// remote, whatever push.default says, and leases it on what the window showed.

import assert from "node:assert/strict";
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

describe("force push with push.default=matching", () => {
  const suite = appForSuite({ before, after });
  let repos, mate;
  const git = (cwd, ...args) => gitIn(suite.user.home, cwd, ...args);
  const remoteTip = (branch) => git(repos.remote, "rev-parse", `refs/heads/${branch}`);

  before(async () => {
    repos = makeWorkWithRemote(suite.user);
    git(repos.work, "push", "-q", "-u", "origin", "main");
    git(repos.work, "switch", "-q", "-c", "feat");
    commitFile(suite.user.home, repos.work, "f.txt", "f\n", "feature work");
    git(repos.work, "push", "-q", "-u", "origin", "feat");
    mate = teammateClone(suite.user, repos.remote);
    commitFile(suite.user.home, mate, "m.txt", "m\n", "teammate's main");
    git(mate, "push", "-q", "origin", "main");
    git(repos.work, "fetch", "-q");
    git(repos.work, "config", "push.default", "matching");
    git(repos.work, "reset", "-q", "--hard", "HEAD~1");
    commitFile(suite.user.home, repos.work, "g.txt", "g\n", "feature redone");
    await openRepoByPath(suite.app.session, repos.work);
  });

  it("the refused push and the force push name origin and feat, and main keeps the teammate's commit", async () => {
    const { session } = suite.app;
    const matesMain = git(mate, "rev-parse", "HEAD");
    await runSidebar(session, "push");
    const text = await dialogText(session, "force push instead?");
    assert.match(text, /origin\/feat has commits your branch no longer has/);
    assert.match(text, /removes this commit from it:[0-9a-f]{7} feature work \(/);
    await explained(session, "git push origin feat");

    await clickInDialog(session, "force push instead?", "force push");
    await dialogGone(session);
    await idle(session);
    await explained(session, "force-pushed. origin/feat now matches your branch.");
    await explained(session, "git push --force-with-lease origin feat");
    await until(() => remoteTip("feat") === git(repos.work, "rev-parse", "HEAD"));
    assert.equal(remoteTip("main"), matesMain);
    assert.equal(git(repos.remote, "for-each-ref", "--format=%(refname)"), "refs/heads/feat\nrefs/heads/main");
  });

  it("is refused when the remote branch moved after the window showed it, even once fetched", async () => {
    const { session } = suite.app;
    git(repos.work, "reset", "-q", "--hard", "HEAD~1");
    commitFile(suite.user.home, repos.work, "h.txt", "h\n", "feature third try");
    await runSidebar(session, "push");
    await dialogText(session, "force push instead?");
    // While the offer is open, a teammate pushes to feat and a terminal fetches it.
    git(mate, "fetch", "-q");
    git(mate, "switch", "-q", "feat");
    commitFile(suite.user.home, mate, "t.txt", "t\n", "teammate's feat");
    git(mate, "push", "-q", "origin", "feat");
    git(repos.work, "fetch", "-q");
    const matesFeat = git(mate, "rev-parse", "HEAD");

    await clickInDialog(session, "force push instead?", "force push");
    await dialogGone(session);
    await idle(session);
    await explained(session, "someone pushed to origin/feat since you last looked, so the force push overwrote nothing");
    assert.equal(remoteTip("feat"), matesFeat);
  });
});
