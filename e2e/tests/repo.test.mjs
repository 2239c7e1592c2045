// Repository access and identity in the real program: opening, initialising,
// cloning, and the name and e-mail git puts on commits.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { homeEnv, launch, makeHome } from "../lib/app.mjs";

// The program's web cache may still be settling after it stopped; a temporary
// home left behind then is no failure of these tests.
function removeHome(user) {
  try {
    user?.cleanup();
  } catch {}
}

function git(home, cwd, ...args) {
  return execFileSync("git", ["-C", cwd, ...args], { env: homeEnv(home), encoding: "utf8" }).trim();
}

// A repository with one commit on main, and a bare copy of it to clone from.
function makeRepos(user) {
  const work = join(user.root, "work");
  mkdirSync(work, { recursive: true });
  git(user.home, work, "init", "-q", "-b", "main");
  writeFileSync(join(work, "readme.md"), "hello\n");
  git(user.home, work, "add", "readme.md");
  git(user.home, work, "-c", "user.name=E2E", "-c", "user.email=e2e@example.com", "commit", "-q", "-m", "first");
  const bare = join(user.root, "project.git");
  execFileSync("git", ["clone", "-q", "--bare", work, bare], { env: homeEnv(user.home) });
  const plain = join(user.root, "plain");
  mkdirSync(plain, { recursive: true });
  const dest = join(user.root, "dest");
  mkdirSync(dest, { recursive: true });
  return { work, bare, plain, dest };
}

// Clicks the enabled button whose text is exactly `label`, once it shows up.
// (The open screen never stops animating, which WebDriver's own click rejects.)
async function clickButton(session, label) {
  await session.waitFor(
    `const b = [...document.querySelectorAll("button")].find((e) => e.textContent.trim() === arguments[0] && !e.disabled);
     if (b) b.click();
     return !!b;`,
    10000,
    [label],
  );
}

// Whether the back end answers a command yet (other parts land in their own time).
async function answers(session, cmd, args = {}) {
  const r = await session.invoke(cmd, args);
  return r.ok || r.error !== `command ${cmd} not found`;
}

async function windowGone(id, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      execFileSync("xdotool", ["getwindowname", id], { stdio: "ignore" });
    } catch {
      return;
    }
    if (Date.now() > deadline) throw new Error("the picker did not close");
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The X window id of the top-level window titled exactly `title`, once it shows up.
async function windowNamed(title, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      return execFileSync("xdotool", ["search", "--name", `^${title}$`], { encoding: "utf8" }).trim().split("\n")[0];
    } catch {
      if (Date.now() > deadline) throw new Error(`no window titled "${title}" opened`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}

const onMainScreen = (session) => session.waitFor("return !!document.querySelector('[data-screen=main]')", 15000);
const headerShows = (session, name) =>
  session.waitFor("return document.querySelector('header')?.textContent.includes(arguments[0])", 15000, [name]);

async function openTyped(session, path) {
  await clickButton(session, "or paste a path instead");
  await session.type('input[aria-label="repository path"]', path);
  await clickButton(session, "open");
}

describe("the repository screens in the real window", () => {
  let user, repos;
  before(() => {
    user = makeHome();
    repos = makeRepos(user);
  });
  after(() => removeHome(user));

  // Runs `flow` in a fresh window, or skips the test while a command that the
  // flow goes through is not answered by the back end yet.
  async function inWindow(t, needs, flow) {
    const app = await launch({ home: user.home });
    try {
      const probes = { commit_graph: {} };
      const missing = [];
      for (const cmd of needs) if (!(await answers(app.session, cmd, probes[cmd]))) missing.push(cmd);
      if (missing.length > 0) t.skip(`the back end does not answer ${missing.join(", ")} yet`);
      else await flow(app.session);
    } finally {
      await app.stop();
    }
  }

  it("the open screen promises only what the program does", (t) =>
    inWindow(t, [], async (session) => {
      const shown = await session.waitFor(
        `const items = [...document.querySelectorAll("li")].map((li) => li.textContent.trim());
         const paragraphs = [...document.querySelectorAll("p, div")].map((e) => e.textContent.trim());
         return items.length === 4 ? { items, paragraphs } : null;`,
        10000,
      );
      assert.deepEqual(shown.items, [
        "commits, branches, merges, pushes and pulls explained in plain language",
        "many steps can be undone; discards, hard resets and force pushes ask first",
        "stage changes file-by-file, even piece-by-piece",
        "every branch visible, one click to switch",
      ]);
      for (const line of [
        "A git client that explains what it's doing. open a folder, clone a repository, or start a brand new one.",
        "everything runs locally: your code leaves your machine only when you push it to a remote.",
      ])
        assert.ok(shown.paragraphs.includes(line), line);
      const text = await session.execute("return document.body.textContent");
      for (const gone of ["every command explained", "never force-deleted", "every time", "nothing about your code"])
        assert.ok(!text.includes(gone), gone);
    }));

  it("asks where to create a clone in a picker that says so, and clones there", (t) =>
    inWindow(t, ["commit_graph"], async (session) => {
      const destination = join(user.root, "clones");
      mkdirSync(destination);
      await clickButton(session, "clone from a URL");
      await session.type('input[aria-label="repository URL"]', repos.bare);
      await clickButton(session, "clone");
      const picker = await windowNamed("Choose where to create the clone");
      execFileSync("xdotool", ["windowfocus", "--sync", picker]);
      // Typing a path opens the chooser's location field; Return accepts the folder.
      execFileSync("xdotool", ["type", "--delay", "30", destination]);
      execFileSync("xdotool", ["key", "Return"]);
      await windowGone(picker);
      await onMainScreen(session);
      await headerShows(session, "project");
      const clone = join(destination, "project");
      assert.equal(git(user.home, clone, "rev-parse", "--show-toplevel"), clone);
      assert.equal(git(user.home, clone, "log", "--format=%s"), "first");
      assert.equal(readFileSync(join(clone, "readme.md"), "utf8"), "hello\n");
    }));

  it("offers to initialise a plain folder and does it", (t) =>
    inWindow(t, [], async (session) => {
      const folder = join(user.root, "to-initialise");
      mkdirSync(folder);
      await openTyped(session, folder);
      await session.waitFor(
        `return document.body.textContent.includes("that folder isn't a git repository yet") &&
                document.body.textContent.includes(arguments[0])`,
        10000,
        [folder],
      );
      assert.equal(await session.execute("return document.querySelector('[role=alert]')"), null);
      await clickButton(session, "initialize repository");
      await session.waitFor(`return !document.body.textContent.includes("that folder isn't a git repository yet")`);
      assert.equal(git(user.home, folder, "rev-parse", "--is-inside-work-tree"), "true");
      // Entering it needs the history too.
      if (await answers(session, "commit_graph", {})) await headerShows(session, "to-initialise");
    }));

  for (const [what, name, reason] of [
    ["a missing path", "missing", "that folder doesn't exist."],
    ["a file", "notes.txt", "that isn't a folder."],
  ]) {
    it(`${what} is refused with its reason and no initialise offer`, (t) =>
      inWindow(t, [], async (session) => {
        writeFileSync(join(user.root, "notes.txt"), "x\n");
        await openTyped(session, join(user.root, name));
        await session.waitFor(`return document.body.textContent.includes(arguments[0])`, 10000, [reason]);
        assert.equal(await session.execute(`return document.body.textContent.includes("initialize repository")`), false);
      }));
  }

  it("opens a path under ~ in the home folder", (t) =>
    inWindow(t, ["commit_graph"], async (session) => {
      const inHome = join(user.home, "projects", "at-home");
      mkdirSync(inHome, { recursive: true });
      git(user.home, inHome, "init", "-q");
      await openTyped(session, "~/projects/at-home");
      await onMainScreen(session);
      await headerShows(session, "at-home");
    }));

  it("opens a repository by its typed path", (t) =>
    inWindow(t, ["commit_graph"], async (session) => {
      await openTyped(session, `  ${repos.work} `);
      await onMainScreen(session);
      await headerShows(session, "work");
    }));

  it("shows the identity form while no identity is set, saves it globally and hides it", (t) => {
    writeFileSync(join(user.home, ".gitconfig"), "[init]\n\tdefaultBranch = main\n");
    return inWindow(t, ["commit_graph"], async (session) => {
      await openTyped(session, repos.work);
      await onMainScreen(session);
      await clickButton(session, "commit");
      await session.waitFor("return document.body.textContent.includes('git needs to know who you are')");
      await session.type('input[placeholder="your name"]', "  Ada Lovelace ");
      await session.type('input[aria-label="email"]', "ada@example.com");
      await clickButton(session, "save & continue");
      await session.waitFor("return !document.body.textContent.includes('git needs to know who you are')");
      const config = readFileSync(join(user.home, ".gitconfig"), "utf8");
      assert.match(config, /name = Ada Lovelace\n/);
      assert.match(config, /email = ada@example.com\n/);
    });
  });
});

describe("repository access through the commands", () => {
  let user, app, repos;
  before(async () => {
    user = makeHome();
    repos = makeRepos(user);
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    removeHome(user);
  });

  it("opens a repository and a subfolder of it", async () => {
    const top = await app.session.invoke("open_repo", { path: repos.work });
    assert.deepEqual(top, { ok: true, value: { name: "work", path: repos.work, current_branch: "main" } });
    mkdirSync(join(repos.work, "docs"), { recursive: true });
    const sub = await app.session.invoke("open_repo", { path: join(repos.work, "docs") });
    assert.equal(sub.value.path, join(repos.work, "docs"));
    assert.equal(sub.value.name, "docs");
  });

  it("refuses a plain folder with the text that offers initialising, then initialises it", async () => {
    const refused = await app.session.invoke("open_repo", { path: repos.plain });
    assert.deepEqual(refused, { ok: false, error: "that folder isn't a git repository." });
    const made = await app.session.invoke("init_repo", { path: repos.plain, remoteUrl: "  /srv/remote.git " });
    assert.deepEqual(made, { ok: true, value: { name: "plain", path: repos.plain, current_branch: "main" } });
    assert.equal(git(user.home, repos.plain, "remote", "get-url", "origin"), "/srv/remote.git");
  });

  it("rejects open_repo without a path before running git", async () => {
    const r = await app.session.invoke("open_repo", {});
    assert.equal(r.ok, false);
    assert.match(r.error, /`path`/);
  });

  it("clones a local bare repository, then refuses the same folder again", async () => {
    const cloned = await app.session.invoke("clone_repo", { url: repos.bare, destinationDir: repos.dest });
    assert.deepEqual(cloned, {
      ok: true,
      value: { name: "project", path: join(repos.dest, "project"), current_branch: "main" },
    });
    assert.equal(readFileSync(join(repos.dest, "project", "readme.md"), "utf8"), "hello\n");
    const again = await app.session.invoke("clone_repo", { url: repos.bare, destinationDir: repos.dest });
    assert.deepEqual(again, {
      ok: false,
      error: "\"project\" already exists in that folder. choose a different destination or remove it first.",
    });
  });
});

describe("identity through the commands", () => {
  let user, app, repos;
  before(async () => {
    user = makeHome();
    repos = makeRepos(user);
    writeFileSync(join(user.home, ".gitconfig"), "[init]\n\tdefaultBranch = main\n");
    app = await launch({ home: user.home });
  });
  after(async () => {
    await app?.stop();
    removeHome(user);
  });

  it("reports no identity, saves one to the global configuration, and reads it back", async () => {
    const none = await app.session.invoke("check_git_identity", { repoPath: repos.work });
    assert.deepEqual(none, { ok: true, value: { name: null, email: null } });
    const saved = await app.session.invoke("set_git_identity", {
      repoPath: repos.work,
      name: "Ada Lovelace",
      email: "ada@example.com",
    });
    assert.deepEqual(saved, { ok: true, value: null });
    assert.match(readFileSync(join(user.home, ".gitconfig"), "utf8"), /name = Ada Lovelace/);
    const now = await app.session.invoke("check_git_identity", { repoPath: repos.work });
    assert.deepEqual(now.value, { name: "Ada Lovelace", email: "ada@example.com" });
  });
});
