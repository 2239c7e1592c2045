import { successResult } from "../bridge/testRecords";
import type { CommandResult, JsonObject } from "../bridge/types";
import type { OperationDiagramInput } from "./diagramModel";

// Shared inputs of the tests of this folder.
const base: CommandResult = { ...successResult, data: {}, command: "git status" };

export const succeeded = (data: JsonObject = {}, command = base.command): CommandResult => ({ ...base, data, command });

export const failed = (rawStderr: string | null, command = base.command): CommandResult => ({
  ...base,
  success: false,
  rawStderr,
  command,
});

type Flag = "authError" | "networkError" | "conflict" | "nonFastForward";

export const flagged = (flag: Flag, data: JsonObject = {}): CommandResult => ({
  ...base,
  success: false,
  [flag]: true,
  data,
});

export const diagramLabels: Omit<OperationDiagramInput, "kind" | "count"> = {
  branch: "main",
  remote: "origin/main",
  from: "develop",
  target: "abc1234",
  before: null,
  after: null,
};
