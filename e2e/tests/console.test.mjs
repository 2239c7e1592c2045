// The git console in the real window: a leading "git" is the program's name,
// and a command that would wait for an editor is answered at once.

import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { appForSuite } from "../lib/app.mjs";
import { gitIn } from "../lib/remote_repos.mjs";
import { makeRepo, openRepoByPath } from "../lib/repoScreen.mjs";

const logSays = `return !!document.querySelector('[data-testid="console-log"]')?.textContent.includes(arguments[0])`;
const fieldReady = `const f = document.querySelector('input[aria-label="git command"]'); return !!f && !f.disabled && f.value === "";`;

describe("the git console's answers", () => {
  const suite = appForSuite({ before, after });
  let repo;
  const git = (...args) => gitIn(suite.user.home, repo, ...args);

  before(async () => {
    repo = makeRepo(suite.user.root);
    await openRepoByPath(suite.app.session, repo);
  });

  it("runs a line typed with a leading git as that git command", async () => {
    const { session } = suite.app;
    await session.type('input[aria-label="git command"]', "git status --short --branch\uE007");
    await session.waitFor(logSays, 15000, ["## main"]);
    assert.equal(await session.execute(logSays, ["$ git status --short --branch"]), true);
    assert.equal(await session.execute(logSays, ["not a git command"]), false);
    assert.equal(await session.execute(logSays, ["git git"]), false);
  });

  it("answers a commit without a message with how to give one, and commits nothing", async () => {
    const { session } = suite.app;
    writeFileSync(join(repo, "readme.md"), "changed\n");
    git("add", "readme.md");
    await session.waitFor(fieldReady, 15000);
    await session.type('input[aria-label="git command"]', "git commit\uE007");
    await session.waitFor(logSays, 15000, [
      'commit opens an editor, and this console has no editor. give the message on the line: commit -m "message"',
    ]);
    await session.waitFor(fieldReady, 15000);
    assert.equal(git("rev-list", "--count", "HEAD"), "1");
    assert.equal(git("status", "--porcelain"), "M  readme.md");

    await session.type('input[aria-label="git command"]', 'commit -m "from the console"\uE007');
    await session.waitFor(logSays, 15000, ['$ git commit -m "from the console"']);
    await session.waitFor(fieldReady, 15000);
    assert.equal(git("log", "-1", "--format=%s"), "from the console");
  });
});
