import { describe, expect, it } from "vitest";
import type { CommandResult } from "./types";
import { successResult } from "./testRecords";
import { withResultTarget } from "./withResultTarget";

const base: CommandResult = { ...successResult, data: { stashRef: "stash@{0}", target: "old" } };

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
