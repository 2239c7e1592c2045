// Every button a tour step tells the user to click exists under that name,
// so that the user can find what the step names.
import { render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { describe, expect, it, vi } from "vitest";
import { BranchesPanel } from "../branches/BranchesPanel";
import { CommandSidebar } from "../remote/CommandSidebar";
import { StashPanel } from "../remote/StashPanel";
import { StagingPanel } from "../staging/StagingPanel";
import { tourSteps } from "./tourSteps";

const views: Record<string, ReactElement> = {
  sidebar: <CommandSidebar onRun={vi.fn()} onOpenCommit={vi.fn()} commitOpen={false} busy={null} learningMode={false} />,
  stash: (
    <StashPanel
      stashes={[{ stashRef: "stash@{0}", message: "On main: wip", branch: "main", date: "now", hash: "c0" }]}
      busy={false}
      onApply={vi.fn()}
      onPop={vi.fn()}
      onRequestDrop={vi.fn()}
    />
  ),
  branches: (
    <BranchesPanel
      branches={[
        { name: "main", isCurrent: true, upstream: null, ahead: 0, behind: 0 },
        { name: "feature-login", isCurrent: false, upstream: null, ahead: 0, behind: 0 },
      ]}
      onSwitch={vi.fn()}
      onCreate={vi.fn()}
      busy={false}
      onPickMergeTarget={vi.fn()}
      onPickRebaseTarget={vi.fn()}
      mergeBusy={false}
      rebaseBusy={false}
      paused={null}
      touring={false}
    />
  ),
  // The commit button names its count after the word: "commit 1 file".
  staging: (
    <StagingPanel
      files={[{ path: "login.tsx", staged: true, statusLabel: "staged" }]}
      onToggle={vi.fn()}
      onOpenFile={vi.fn()}
      message="m"
      onMessageChange={vi.fn()}
      onCommit={vi.fn()}
      busy={false}
    />
  ),
};

// The names the steps give unquoted, and where each button lives.
const unquoted: Record<string, string> = {
  pull: "sidebar",
  push: "sidebar",
  stash: "sidebar",
  commit: "staging",
  "create & switch": "branches",
  merge: "branches",
  rebase: "branches",
  pop: "stash",
};

const lines = tourSteps.flatMap((step) => [step.body, ...(step.example ?? [])]);

function buttonNamed(view: string, name: string): boolean {
  const { unmount } = render(views[view]);
  const found = screen
    .queryAllByRole("button")
    .some((b) => b.textContent?.trim() === name || b.textContent?.trim().startsWith(`${name} `));
  unmount();
  return found;
}

describe("the tour's button names", () => {
  it("names in quotes after click are buttons", () => {
    const quoted = lines.flatMap((line) => [...line.matchAll(/click "([^"]+)"/g)].map((m) => m[1]));
    expect(quoted.length).toBeGreaterThan(0);
    for (const name of quoted) {
      expect(unquoted[name], `"${name}" is no button the tour knows`).toBeDefined();
      expect(buttonNamed(unquoted[name], name), name).toBe(true);
    }
  });

  it.each(Object.entries(unquoted))("%s is a button of the %s", (name, view) => {
    expect(buttonNamed(view, name)).toBe(true);
  });

  // Clicks on things that are no button: a commit of the graph, a file's
  // row, a branch of the list, and "one click away".
  const notButtons = ["an earlier commit for reset and revert options", "it open to stage just a few lines", "to switch", "away"];

  it("every other click names one of them", () => {
    const named = lines.flatMap((line) => [...line.matchAll(/click ([a-z&][a-z& ]*?)[.,]/g)].map((m) => m[1]));
    expect(named.filter((name) => !Object.hasOwn(unquoted, name) && !notButtons.includes(name))).toEqual([]);
  });
});
