import type { CommandResult } from "../bridge/types";
import type { OperationKind } from "../explain";

// What an undo entry remembers of an operation so that it can be taken back.
export type UndoAction = { kind: string } & Record<string, unknown>;

// The undo action for an operation's successful result, or null when the
// result allows none. The undo model fills this in.
export function undoActionFor(_kind: OperationKind, _result: CommandResult): UndoAction | null {
  return null;
}
