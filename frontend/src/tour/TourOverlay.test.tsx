import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { TourSampleGraph } from "./tourSampleGraph";
import { exampleLines } from "./TourExampleList";
import { TourOverlay } from "./TourOverlay";
import { tourSteps } from "./tourSteps";
import type { CommandResult } from "../bridge/types";
import type { OperationKind } from "../explain";
import { undoActionFor } from "../reset/undoModel";

function renderStep(stepIndex: number) {
  const actions = { onNext: vi.fn(), onBack: vi.fn(), onSkip: vi.fn(), onFinish: vi.fn() };
  render(<TourOverlay stepIndex={stepIndex} {...actions} />);
  return actions;
}

describe("the guided tour", () => {
  it("has fourteen steps with unique anchors", () => {
    expect(tourSteps).toHaveLength(14);
    expect(new Set(tourSteps.map((s) => s.id)).size).toBe(14);
    expect(tourSteps.find((s) => s.id === "undo-button")?.tab).toBeUndefined();
  });

  it("numbers example lines and leaves bullet lines unnumbered", () => {
    const merge = tourSteps.find((s) => s.id === "merge-picker")!;
    expect(exampleLines(merge.example!).map((l) => l.marker)).toEqual([1, 2, null, null, null, 3]);
    expect(exampleLines(["•  fast-forward: x "])[0].text).toBe("fast-forward: x");
  });

  it("the first step has no back; next and skip call their actions", async () => {
    const a = renderStep(0);
    expect(screen.getByText("step 1 of 14")).toBeInTheDocument();
    expect(screen.getByText("your history")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "back" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "next" }));
    await userEvent.click(screen.getByRole("button", { name: "skip tour" }));
    expect(a.onNext).toHaveBeenCalledTimes(1);
    expect(a.onSkip).toHaveBeenCalledTimes(1);
  });

  it("the last step finishes into the closing card", async () => {
    const a = renderStep(13);
    await userEvent.click(screen.getByRole("button", { name: "back" }));
    await userEvent.click(screen.getByRole("button", { name: "finish" }));
    expect(a.onBack).toHaveBeenCalledTimes(1);
    expect(a.onNext).toHaveBeenCalledTimes(1);
  });

  it("the closing card has only its button", async () => {
    const a = renderStep(14);
    expect(screen.getByText("you're all set")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "skip tour" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "let's go" }));
    expect(a.onFinish).toHaveBeenCalledTimes(1);
  });

  it("promises undo only where the undo button offers one", () => {
    renderStep(14);
    const closing = screen.getByText(/go build something/).textContent!.replace(/\s+/g, " ");
    expect(closing).toBe(
      "everything you run gets explained live, and most history-changing actions can be undone (not merges, rebases, force pushes or a branch's first push). go build something.",
    );
    const undoStep = tourSteps.find((s) => s.id === "undo-button")!;
    expect(undoStep.title).toBe("you can undo most actions");
    expect(undoStep.example![1]).toBe(
      "pushed something you shouldn't have? undo reverts it with a new commit, safe even though it already reached the remote. a branch's first push has no undo.",
    );
    // Each exception named is one the undo model records nothing for.
    const succeeded = (data: Record<string, unknown>) => ({ success: true, data }) as CommandResult;
    const exceptions: [string, OperationKind, Record<string, unknown>][] = [
      ["merges", "merge", { before: "aaaaaaa", after: "bbbbbbb", commits: 2 }],
      ["rebases", "rebase", { before: "aaaaaaa", after: "bbbbbbb", commits: 2 }],
      ["force pushes", "forcePush", { before: "aaaaaaa", after: "bbbbbbb", commits: 1, hadUpstream: true }],
      ["a branch's first push", "push", { before: "aaaaaaa", after: "bbbbbbb", commits: 1, hadUpstream: false }],
    ];
    for (const [words, kind, data] of exceptions) {
      expect(closing).toContain(words);
      expect(undoActionFor(kind, succeeded(data))).toBeNull();
    }
  });

  it("the conflict step is centred, with its example and the mock", () => {
    renderStep(tourSteps.findIndex((s) => s.id === "concept-conflict"));
    expect(screen.queryByTestId("tour-spotlight")).toBeNull();
    expect(screen.getByText("auth.js")).toBeInTheDocument();
    expect(screen.getByText("what it looks like")).toBeInTheDocument();
  });

  it("spotlights the step's anchor when it exists", async () => {
    const anchor = document.createElement("div");
    anchor.dataset.tour = "tab-bar";
    document.body.appendChild(anchor);
    renderStep(1);
    await act(() => new Promise((r) => setTimeout(r, 120)));
    expect(screen.getByTestId("tour-spotlight")).toBeInTheDocument();
    anchor.remove();
  });

  it("Escape skips", () => {
    const a = renderStep(3);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(a.onSkip).toHaveBeenCalled();
  });

  it("the sample history is five commits in one lane", () => {
    expect(TourSampleGraph.commits.map((c) => c.refs)).toEqual([["HEAD -> main"], [], ["origin/main"], [], []]);
    expect(TourSampleGraph.edges).toHaveLength(4);
    expect(TourSampleGraph.edges.every((e) => e.toRow === e.fromRow + 1)).toBe(true);
  });
});
