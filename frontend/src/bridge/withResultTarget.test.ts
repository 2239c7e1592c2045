import { describe, expect, it } from "vitest";
import type { CommandResult } from "./types";
import { withResultTarget } from "./withResultTarget";

const base: CommandResult = {
  success: true,
  authError: false,
  networkError: false,
  conflict: false,
  nonFastForward: false,
  rawStderr: null,
  data: { stashRef: "stash@{0}", target: "old" },
  command: "git stash apply stash@{0}",
};

describe("withResultTarget", () => {
  it("sets the target in a copy and leaves the given result unchanged", () => {
    const snapshot = structuredClone(base);
    const out = withResultTarget(base, "wip on login");
    expect(out).toEqual({ ...base, data: { stashRef: "stash@{0}", target: "wip on login" } });
    expect(base).toEqual(snapshot);
    expect(out.data).not.toBe(base.data);
  });

  it("adds a target to empty data", () => {
    expect(withResultTarget({ ...base, data: {} }, "main").data).toEqual({ target: "main" });
  });
});
