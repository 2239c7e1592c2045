import { describe, expect, it } from "vitest";
import type { FileStatus } from "../bridge/types";
import { followFileList, noStashSelection, stashRequest, toggledSelection, type StashSelection } from "./stashSelection";

// A small seeded generator, so that a failing case can be replayed.
function generator(seed: number) {
  let state = seed >>> 0;
  return (below: number) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return Math.floor((state / 2 ** 32) * below);
  };
}

describe("followFileList", () => {
  it("keeps the choice for the same list and starts with every file checked", () => {
    const first = followFileList(noStashSelection, ["a", "b"]);
    expect(first).toEqual({ selected: ["a", "b"], listed: ["a", "b"] });
    expect(followFileList(first, ["a", "b"])).toBe(first);
  });

  it("drops files that left, checks files that arrived, keeps the user's ticks", () => {
    let choice = followFileList(noStashSelection, []);
    choice = followFileList(choice, ["a", "b"]);
    choice = { ...choice, selected: toggledSelection(choice.selected, "a") };
    choice = followFileList(choice, ["a", "b", "c"]);
    expect(choice.selected).toEqual(["b", "c"]);
    choice = followFileList(choice, ["a", "c"]);
    expect(choice.selected).toEqual(["c"]);
    choice = followFileList(choice, ["a", "b", "c"]);
    expect(choice.selected).toEqual(["c", "b"]);
  });

  // The model: a listed file is checked unless the user unchecked it since it
  // last appeared in the list.
  it.each([1, 2, 3, 4, 5, 6, 7, 8])("matches the plain rule on random lists and ticks (seed %i)", (seed) => {
    const next = generator(seed);
    const names = ["a", "b", "c", "d", "e", "f"];
    let choice: StashSelection = noStashSelection;
    let model = new Map<string, boolean>();
    for (let step = 0; step < 200; step++) {
      if (next(3) === 0 && model.size > 0) {
        const path = [...model.keys()][next(model.size)];
        choice = { ...choice, selected: toggledSelection(choice.selected, path) };
        model.set(path, !model.get(path));
      } else {
        const paths = names.filter(() => next(2) === 0);
        choice = followFileList(choice, paths);
        model = new Map(paths.map((p) => [p, model.get(p) ?? true]));
      }
      const expected = [...model].filter(([, checked]) => checked).map(([p]) => p);
      expect([...choice.selected].sort()).toEqual(expected.sort());
      expect(new Set(choice.selected).size).toBe(choice.selected.length);
    }
  });
});

describe("stashRequest", () => {
  const file = (path: string, statusLabel = "modified"): FileStatus => ({ path, staged: false, statusLabel });
  it.each([
    ["every file, none untracked", ["a", "b"], [file("a"), file("b")], { paths: null, includeUntracked: false }],
    ["every file, one untracked", ["a", "n"], [file("a"), file("n", "untracked")], { paths: null, includeUntracked: true }],
    ["some files", ["n"], [file("a"), file("n", "untracked")], { paths: ["n"], includeUntracked: false }],
    ["nothing listed", [], [], { paths: [], includeUntracked: false }],
  ])("%s", (_name, selected, files, request) => {
    expect(stashRequest(selected, files)).toEqual(request);
  });
});
