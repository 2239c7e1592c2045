import { describe, expect, it } from "vitest";
import {
  consoleMaxEntries,
  draggedHeight,
  newEntry,
  recallNewer,
  recallOlder,
  typedTextOf,
  withEntry,
  type ConsoleEntry,
} from "./consoleModel";

const entry = (command: string): ConsoleEntry => newEntry({ command, success: true, stdout: "", stderr: "" });
const three = ["git status", "git log  --oneline", "git"].map(entry);

describe("the console's log and history", () => {
  it("keeps the newest fifty runs", () => {
    let list: ConsoleEntry[] = [];
    for (let i = 0; i < consoleMaxEntries + 1; i++) list = withEntry(list, entry(`git run ${i}`));
    expect(list).toHaveLength(consoleMaxEntries);
    expect(list[0].command).toBe("git run 1");
    expect(list.at(-1)?.command).toBe("git run 50");
  });

  it("recalls the text as it was typed", () => {
    expect(three.map(typedTextOf)).toEqual(["status", "log  --oneline", ""]);
  });

  it("arrow up walks back from the newest and stops at the oldest", () => {
    expect(recallOlder([], null)).toBeNull();
    expect(recallOlder(three, null)).toEqual({ position: 2, text: "" });
    expect(recallOlder(three, 1)).toEqual({ position: 0, text: "status" });
    expect(recallOlder(three, 0)).toEqual({ position: 0, text: "status" });
  });

  it("arrow down walks forward and past the newest empties the field", () => {
    expect(recallNewer(three, null)).toBeNull();
    expect(recallNewer(three, 0)).toEqual({ position: 1, text: "log  --oneline" });
    expect(recallNewer(three, 2)).toEqual({ position: null, text: "" });
  });

  it.each([
    [220, 500, 400, 320],
    [220, 500, -2000, 600],
    [220, 500, 2000, 60],
  ])("dragging from %i px at y=%i to y=%i gives %i px", (start, from, to, height) => {
    expect(draggedHeight(start, from, to)).toBe(height);
  });
});
