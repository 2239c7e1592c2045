// Faults that came through the real bridge: many slow calls at once, a window
// closed during a hanging clone, git's location variables in the program's
// environment, and a NUL inside a path.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";

// The program started for `home` (its environment names it).
function programOf(home) {
  const pids = execFileSync("pgrep", ["-f", process.env.VOSTREL_BIN]).toString().trim().split("\n");
  return pids.find((pid) => {
    try {
      return readFileSync(`/proc/${pid}/environ`).toString().split("\0").includes(`HOME=${home}`);
    } catch {
      return false;
    }
  });
}

function threadCount(pid) {
  const line = readFileSync(`/proc/${pid}/status`, "utf8").match(/^Threads:\s+(\d+)/m);
  return Number(line[1]);
}

// Processes whose command line holds `text`.
function processesWith(text) {
  try {
    return execFileSync("pgrep", ["-f", text]).toString().trim().split("\n").filter(Boolean);
  } catch {
    return [];
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function makeRepo(user, name, branch = "main") {
  const repo = join(user.root, name);
  mkdirSync(repo);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) }).toString();
  git("init", "-q", "-b", branch);
  writeFileSync(join(repo, "a.txt"), "one\n");
  git("add", "a.txt");
  git("commit", "-q", "-m", "first");
  return { repo, git };
}

describe("hardening through the bridge", () => {
  it("answers 100 slow calls at once on a bounded number of threads; a NUL in a path is refused", async () => {
    const user = makeHome();
    // A git whose status takes a second, like a large working tree.
    const bin = join(user.root, "bin");
    mkdirSync(bin);
    const realGit = execFileSync("sh", ["-c", "command -v git"]).toString().trim();
    writeFileSync(join(bin, "git"), `#!/bin/sh\nif [ "$3" = status ]; then sleep 1; fi\nexec ${realGit} "$@"\n`);
    chmodSync(join(bin, "git"), 0o755);
    const { repo, git } = makeRepo(user, "repo");
    const worktree = join(user.root, "linked");
    git("worktree", "add", "-q", worktree);
    const app = await launch({ home: user.home, env: { PATH: `${bin}:${process.env.PATH}` } });
    try {
      const pid = programOf(user.home);
      const before = threadCount(pid);
      let most = before;
      let running = true;
      const calls = app.session.executeAsync(
        `const done = arguments[arguments.length - 1];
         const calls = [];
         for (let i = 0; i < 100; i++) calls.push(window.vostrel.invoke("status", { repoPath: arguments[0] }));
         Promise.allSettled(calls).then((all) => done(all.map((r) => r.status + ":" + JSON.stringify(r.value ?? r.reason))));`,
        [repo],
      );
      calls.finally(() => (running = false));
      while (running) {
        most = Math.max(most, threadCount(pid));
        await sleep(50);
      }
      const answers = await calls;
      assert.equal(answers.length, 100);
      assert.deepEqual([...new Set(answers)], ["fulfilled:[]"]);
      assert.ok(most - before <= 16, `threads went from ${before} to ${most}`);

      const refused = await app.session.invoke("discard_file", { repoPath: worktree, path: ".git\u0000" });
      assert.equal(refused.ok, false);
      assert.match(refused.error, /^invalid args `path` for command `discard_file`: invalid value: /);
      assert.ok(existsSync(join(worktree, ".git")), "the worktree's .git file is still there");
      assert.match(execFileSync("git", ["-C", worktree, "status", "--porcelain"], { env: homeEnv(user.home) }).toString(), /^$/);
    } finally {
      await app.stop();
      user.cleanup();
    }
  });

  it("opens the repository it is given although GIT_DIR names another", async () => {
    const user = makeHome();
    const a = makeRepo(user, "a", "in-a");
    const b = makeRepo(user, "b", "main");
    const app = await launch({
      home: user.home,
      env: { GIT_DIR: join(a.repo, ".git"), GIT_WORK_TREE: a.repo, GIT_INDEX_FILE: join(a.repo, ".git", "index") },
    });
    try {
      const opened = await app.session.invoke("open_repo", { path: b.repo });
      assert.equal(opened.ok, true, opened.error);
      assert.equal(opened.value.current_branch, "main");
      writeFileSync(join(b.repo, "new.txt"), "n\n");
      assert.deepEqual(await app.session.invoke("stage_file", { repoPath: b.repo, path: "new.txt" }), {
        ok: true,
        value: null,
      });
      assert.equal(b.git("diff", "--cached", "--name-only"), "new.txt\n");
      assert.equal(a.git("diff", "--cached", "--name-only"), "");
    } finally {
      await app.stop();
      user.cleanup();
    }
  });

  it("ends a hanging clone when the window closes, leaving no git and no folder", async () => {
    const user = makeHome();
    const sockets = [];
    const server = createServer((socket) => sockets.push(socket)); // accepts and never answers
    await new Promise((r) => server.listen(0, "127.0.0.1", r));
    const url = `http://127.0.0.1:${server.address().port}/never.git`;
    const destination = join(user.root, "clones");
    mkdirSync(destination);
    const app = await launch({ home: user.home });
    try {
      await app.session.execute(
        `window.vostrel.invoke("clone_repo", { url: arguments[0], destinationDir: arguments[1] }); return true;`,
        [url, destination],
      );
      for (let i = 0; i < 200 && processesWith(url).length === 0; i++) await sleep(50);
      assert.notEqual(processesWith(url).length, 0, "git started the clone");
      assert.ok(existsSync(join(destination, "never")));
    } finally {
      await app.stop(); // closes the window and waits for the program to end
      server.close();
      for (const socket of sockets) socket.destroy();
    }
    try {
      assert.deepEqual(processesWith(url), []);
      assert.equal(existsSync(join(destination, "never")), false);
    } finally {
      user.cleanup();
    }
  });
});
