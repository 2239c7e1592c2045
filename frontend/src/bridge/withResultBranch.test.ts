import { describe, expect, it } from "vitest";
import { successResult } from "./testRecords";
import type { CommandResult, JsonObject } from "./types";
import { withResultBranch } from "./withResultBranch";

const result = (data: JsonObject): CommandResult => ({ ...successResult, data });

describe("withResultBranch", () => {
  it.each<[JsonObject, string | null, unknown]>([
    [{ remote: "origin/main" }, "main", "main"],
    [{ branch: null }, "main", "main"],
    [{ branch: "" }, "main", "main"],
    [{ branch: "topic" }, "main", "topic"],
    // a detached HEAD or an unknown branch names nothing
    [{}, "HEAD", undefined],
    [{}, "", undefined],
    [{}, null, undefined],
  ])("%j with the window's %j names %j", (data, known, branch) => {
    const given = result(data);
    const snapshot = structuredClone(given);
    expect(withResultBranch(given, known).data.branch).toEqual(branch ?? data.branch);
    expect(given).toEqual(snapshot);
  });
});
