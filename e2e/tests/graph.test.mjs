// The commit graph of a real repository, read through the real program.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";
import { loadedCommits, openThroughOpenScreen } from "../lib/graph_page.mjs";

// A linear history of `count` commits, written in one fast-import run.
function makeHistory(root, env, count) {
  const repo = join(root, "hundred");
  execFileSync("git", ["init", "-q", "-b", "main", repo], { env });
  let stream = "";
  for (let i = 1; i <= count; i++) {
    const message = `commit ${i}`;
    stream += `commit refs/heads/main\nmark :${i}\ncommitter E2E User <e2e@example.com> ${1700000000 + i * 60} +0000\n`;
    stream += `data ${message.length}\n${message}\n${i > 1 ? `from :${i - 1}\n` : ""}\n`;
  }
  execFileSync("git", ["-C", repo, "fast-import", "--quiet"], { env, input: stream });
  execFileSync("git", ["-C", repo, "checkout", "-q", "main"], { env });
  return repo;
}

describe("commit graph", () => {
  let user, app, repo;
  before(async () => {
    user = makeHome();
    repo = makeHistory(user.root, homeEnv(user.home), 100);
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("answers the first page with one commit more in reserve", async () => {
    const r = await app.session.invoke("commit_graph", { repoPath: repo, limit: 30 });
    assert.equal(r.ok, true, r.error);
    assert.equal(r.value.commits.length, 30);
    assert.equal(r.value.has_more, true);
    assert.equal(r.value.lane_count, 1);
    assert.equal(r.value.edges.length, 29);
    assert.equal(r.value.commits[0].message, "commit 100");
    assert.deepEqual(r.value.commits[0].refs, ["HEAD -> main"]);
  });

  it("answers every earlier page again when the limit grows, and ends with the history", async () => {
    const first = await app.session.invoke("commit_graph", { repoPath: repo, limit: 30 });
    const second = await app.session.invoke("commit_graph", { repoPath: repo, limit: 60 });
    assert.equal(second.value.commits.length, 60);
    assert.deepEqual(second.value.commits.slice(0, 30), first.value.commits);
    const all = await app.session.invoke("commit_graph", { repoPath: repo, limit: 120 });
    assert.equal(all.value.commits.length, 100);
    assert.equal(all.value.has_more, false);
  });

  it("rejects a limit that is not an unsigned number before git runs", async () => {
    for (const limit of [-1, 30.5, "30"]) {
      const r = await app.session.invoke("commit_graph", { repoPath: repo, limit });
      assert.equal(r.ok, false);
      assert.match(r.error, /invalid args `limit` for command `commit_graph`/);
    }
  });
});



describe("graph view", () => {
  let user, app, canOpen;
  before(async () => {
    user = makeHome();
    const repo = makeHistory(user.root, homeEnv(user.home), 100);
    app = await launch({ home: user.home });
    // The open screen needs the repository commands, which land separately.
    const probe = await app.session.invoke("open_repo", { path: repo });
    canOpen = probe.error !== "command open_repo not found";
    if (!canOpen) return;
    await openThroughOpenScreen(app.session, repo);
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("shows the newest 30 of 100 commits, and 30 more after scrolling to the end", async (t) => {
    if (!canOpen) return t.skip("open_repo is not in this build yet");
    const s = app.session;
    await s.waitFor(`return (() => { ${loadedCommits} })() === 30`);
    const top = await s.execute(`return document.querySelector('[data-testid="commit-row"]').textContent`);
    assert.match(top, /main.*commit 100/);
    assert.equal(await s.text('[data-testid="graph-footer"]'), "");

    await s.execute(`const a = document.querySelector('[data-testid="tab-area"]'); a.scrollTop = a.scrollHeight;`);
    await s.waitFor(`return (() => { ${loadedCommits} })() === 60`);
    // The second page starts with commit 70, right below where the first ended.
    // (Scrolling to its very end would bring the third page in at once.)
    await s.waitFor(`return [...document.querySelectorAll('[data-testid="commit-row"]')]
      .some((r) => r.textContent.includes('commit 70'))`);
  });
});

