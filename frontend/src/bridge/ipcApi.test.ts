import { afterEach, describe, expect, it } from "vitest";
import { setInvokeForTests, type InvokeArgs } from "./invoke";
import { ipcApi } from "./ipcApi";
import { openExternalUrl, pickCloneDestination, pickRepositoryFolder } from "./shellPlugins";
import { wireSuccess } from "./testRecords";

function record(answer: unknown | ((cmd: string) => unknown)) {
  const calls: [string, InvokeArgs | undefined][] = [];
  setInvokeForTests(async (cmd, args) => {
    calls.push([cmd, args]);
    return typeof answer === "function" ? (answer as (c: string) => unknown)(cmd) : answer;
  });
  return calls;
}

const okResult = { ...wireSuccess, data: null };

describe("ipcApi", () => {
  afterEach(() => setInvokeForTests(null));

  it("sends a stash without message and paths as nulls and maps the result", async () => {
    const calls = record(okResult);
    const result = await ipcApi.stash("/r");
    expect(calls).toEqual([["stash", { repoPath: "/r", message: null, paths: null, includeUntracked: null }]]);
    expect(result.data).toEqual({});
  });

  it("sends a stash's message and paths as given", async () => {
    const calls = record(okResult);
    await ipcApi.stash("/r", "", ["a.txt"]);
    expect(calls[0][1]).toEqual({ repoPath: "/r", message: "", paths: ["a.txt"], includeUntracked: null });
    await ipcApi.stash("/r", null, null, true);
    expect(calls[1][1]).toEqual({ repoPath: "/r", message: null, paths: null, includeUntracked: true });
  });

  it("sends the commit an entry was listed with, or null", async () => {
    const calls = record(okResult);
    await ipcApi.dropStash("/r", "stash@{1}", "c1");
    await ipcApi.applyStash("/r", "stash@{1}");
    await ipcApi.stashPop("/r", "c0");
    expect(calls).toEqual([
      ["drop_stash", { repoPath: "/r", stashRef: "stash@{1}", stashHash: "c1" }],
      ["apply_stash", { repoPath: "/r", stashRef: "stash@{1}", stashHash: null }],
      ["stash_pop", { repoPath: "/r", stashHash: "c0" }],
    ]);
  });

  it.each([
    ["an empty list", [], []],
    [
      "entries",
      [{ id: "1", kind: "commit", action: { kind: "commit" }, label: "undo commit", timestampMs: 3 }],
      [{ id: "1", kind: "commit", action: { kind: "commit" }, label: "undo commit", timestamp_ms: 3 }],
    ],
  ])("saves the undo history with %s in the wire form", async (_n, entries, wire) => {
    const calls = record(null);
    await expect(ipcApi.saveUndoHistory("/r", entries)).resolves.toBeUndefined();
    expect(calls).toEqual([["save_undo_history", { repoPath: "/r", entries: wire }]]);
  });

  it("maps list answers element by element, an empty list to an empty list", async () => {
    record((cmd: string) => (cmd === "status" ? [{ path: "a", staged: false, status_label: "modified" }] : []));
    await expect(ipcApi.status("/r")).resolves.toEqual([{ path: "a", staged: false, statusLabel: "modified" }]);
    await expect(ipcApi.listBranches("/r")).resolves.toEqual([]);
  });

  it("sends the argument-less commands an empty object", async () => {
    const calls = record(false);
    await ipcApi.checkTourOffered();
    await ipcApi.markTourOffered();
    await ipcApi.checkGitAvailable();
    expect(calls).toEqual([
      ["check_tour_offered", {}],
      ["mark_tour_offered", {}],
      ["check_git_available", {}],
    ]);
  });

  it("passes a rejection on unchanged without mapping", async () => {
    setInvokeForTests(() => Promise.reject("not a git repository"));
    await expect(ipcApi.status("/r")).rejects.toBe("not a git repository");
  });
});

describe("shell plugins", () => {
  afterEach(() => setInvokeForTests(null));

  it.each([
    ["a chosen folder", "/home/u/repo", "/home/u/repo"],
    ["a closed picker", null, null],
  ])("the folder pickers answer %s, each with its own title and accept button", async (_n, answer, expected) => {
    const calls = record(answer);
    await expect(pickRepositoryFolder()).resolves.toBe(expected);
    await expect(pickCloneDestination()).resolves.toBe(expected);
    expect(calls).toEqual([
      ["plugin:dialog|open", { options: { directory: true, multiple: false, title: "Open a git repository" } }],
      [
        "plugin:dialog|open",
        {
          options: {
            directory: true,
            multiple: false,
            title: "Choose where to create the clone",
            acceptLabel: "Clone here",
          },
        },
      ],
    ]);
  });

  it("hands a link to the opener", async () => {
    const calls = record(null);
    await expect(openExternalUrl("https://git-scm.com")).resolves.toBeUndefined();
    expect(calls).toEqual([["plugin:opener|open_url", { url: "https://git-scm.com" }]]);
  });

  it("passes a plugin's rejection on", async () => {
    setInvokeForTests(() => Promise.reject("command open not found"));
    await expect(pickRepositoryFolder()).rejects.toBe("command open not found");
  });
});
