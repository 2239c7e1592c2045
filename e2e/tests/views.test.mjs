// The back end of the repository views through the real IPC bridge: status
// and the whole-file operations, the branch list and the stash commands.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";

describe("views back end", () => {
  let user, app, repo;
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) }).toString();
  const invoke = (cmd, args) => app.session.invoke(cmd, { repoPath: repo, ...args });

  before(async () => {
    user = makeHome();
    repo = join(user.root, "repo");
    mkdirSync(repo);
    git("init", "-q", "-b", "main");
    writeFileSync(join(repo, "a.txt"), "one\n");
    git("add", "a.txt");
    git("commit", "-q", "-m", "first");
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    user?.cleanup();
  });

  it("answers status, stage_file, unstage_file and discard_file", async () => {
    writeFileSync(join(repo, "a.txt"), "two\n");
    writeFileSync(join(repo, "new.txt"), "n\n");
    assert.deepEqual(await invoke("status"), {
      ok: true,
      value: [
        { path: "a.txt", staged: false, status_label: "modified" },
        { path: "new.txt", staged: false, status_label: "untracked" },
      ],
    });
    assert.deepEqual(await invoke("stage_file", { path: "a.txt" }), { ok: true, value: null });
    assert.equal((await invoke("status")).value[0].status_label, "staged");
    assert.deepEqual(await invoke("unstage_file", { path: "a.txt" }), { ok: true, value: null });
    assert.deepEqual(await invoke("discard_file", { path: "new.txt" }), { ok: true, value: null });
    assert.equal(existsSync(join(repo, "new.txt")), false);
    assert.deepEqual(await invoke("discard_file", { path: "../outside.txt" }), {
      ok: false,
      error: "\"../outside.txt\" is not a path inside the working tree.",
    });
    assert.equal((await invoke("stage_file", {})).ok, false);
  });

  it("answers list_branches", async () => {
    assert.deepEqual(await invoke("list_branches"), {
      ok: true,
      value: [{ name: "main", is_current: true, upstream: null, ahead: 0, behind: 0 }],
    });
  });

  it("answers the stash commands", async () => {
    const saved = await invoke("stash", { message: "half done", paths: null });
    assert.equal(saved.ok, true);
    assert.deepEqual(saved.value, {
      success: true,
      auth_error: false,
      network_error: false,
      conflict: false,
      non_fast_forward: false,
      raw_stderr: null,
      data: {
        after: "working directory clean",
        before: "1 changed file",
        files: 1,
        left: 0,
        stashHash: git("rev-parse", "refs/stash").trim(),
        untracked: 0,
      },
      command: 'git stash push -m "half done"',
    });
    const listed = await invoke("list_stashes");
    assert.equal(listed.value.length, 1);
    assert.equal(listed.value[0].stash_ref, "stash@{0}");
    assert.equal(listed.value[0].message, "On main: half done");
    assert.equal(listed.value[0].branch, "main");
    assert.equal(typeof listed.value[0].date, "string");
    assert.equal(listed.value[0].hash, saved.value.data.stashHash);
    const stashRef = listed.value[0].stash_ref;
    assert.deepEqual((await invoke("apply_stash", { stashRef })).value.data, { stashRef });
    git("checkout", "--", "a.txt");
    assert.equal((await invoke("pop_stash", { stashRef })).value.success, true);
    assert.equal(readFileSync(join(repo, "a.txt"), "utf8"), "two\n");
    assert.equal((await invoke("stash", { message: null, paths: ["a.txt"] })).value.data.files, 1);
    assert.equal((await invoke("drop_stash", { stashRef: "stash@{0}" })).value.success, true);
    const popped = await invoke("stash_pop");
    assert.equal(popped.value.success, false);
    assert.equal((await invoke("stash", { paths: [1] })).ok, false);
  });
});
