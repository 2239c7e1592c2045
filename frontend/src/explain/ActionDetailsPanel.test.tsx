import { render, screen, waitFor, within } from "@testing-library/react";
import { MotionGlobalConfig } from "framer-motion";
import { beforeAll, describe, expect, it } from "vitest";
import { ActionDetailsPanel, invitationText } from "./ActionDetailsPanel";
import { buildActionDetails } from "./actionDetails";
import type { OperationKind } from "./explanations";
import { OperationDiagram } from "./OperationDiagram";
import { diagramLabels, failed, flagged, succeeded } from "./testFixtures";
import type { JsonObject } from "../bridge/types";

beforeAll(() => {
  MotionGlobalConfig.skipAnimations = true;
});

const details = (kind: OperationKind, data: JsonObject) => buildActionDetails(kind, succeeded(data, "git pull --no-rebase"));

const diagramProps = { count: 0, ...diagramLabels };

describe("OperationDiagram", () => {
  it.each([
    [0, 0],
    [1, 1],
    [12, 5],
  ])("a pull of %i commits draws %i dots", (count, dots) => {
    const { container } = render(<OperationDiagram kind="pull" {...diagramProps} count={count} />);
    expect(container.querySelectorAll("[data-flow-dot]")).toHaveLength(dots);
    expect(screen.queryByText("already in sync") !== null).toBe(count === 0);
  });

  it("highlights the node the dots travel to", () => {
    const { container } = render(<OperationDiagram kind="pull" {...diagramProps} count={2} />);
    expect(container.querySelector('[data-diagram-node="your branch"]')).toHaveAttribute("data-highlight", "true");
    expect(container.querySelector('[data-diagram-node="remote"]')).toHaveAttribute("data-highlight", "false");
  });

  it.each([
    ["a-twenty-char-branch", "a-twenty-cha…"],
    ["thirteen-char", "thirteen-char"],
  ])("shows the branch %s in a node as %s", (branch, shown) => {
    render(<OperationDiagram kind="push" {...diagramProps} branch={branch} count={1} />);
    expect(screen.getByText(shown)).toBeInTheDocument();
  });

  it("cuts the labels of a branch move", () => {
    render(<OperationDiagram kind="createBranch" {...diagramProps} from="a-very-long-start-point" branch="topic" />);
    expect(screen.getByText("a-very-long-…")).toHaveAttribute("title", "a-very-long-start-point");
    expect(screen.getByText("topic")).toBeInTheDocument();
  });

  it("lists four reverted commits and the rest as more", () => {
    const { container } = render(<OperationDiagram kind="revert" {...diagramProps} count={6} />);
    expect([...container.querySelectorAll("[data-reverted-commit]")].map((row) => row.textContent)).toEqual([
      "commit 1",
      "commit 2",
      "commit 3",
      "commit 4",
    ]);
    expect(screen.getByText("+2 more")).toBeInTheDocument();
    expect(screen.getByText("6 new commits: undo all of the above")).toBeInTheDocument();
    expect(screen.getByText("nothing above was deleted")).toBeInTheDocument();
  });

  it("shows an undo from before to now without hashes", () => {
    render(<OperationDiagram kind="undo" {...diagramProps} />);
    expect(screen.getByText("before")).toBeInTheDocument();
    expect(screen.getByText("now")).toBeInTheDocument();
  });

  it("draws nothing for a reset", () => {
    const { container } = render(<OperationDiagram kind="reset" {...diagramProps} />);
    expect(container).toBeEmptyDOMElement();
  });
});

describe("ActionDetailsPanel", () => {
  it("invites before the first operation", () => {
    render(<ActionDetailsPanel details={null} running={null} runningLabel={null} />);
    expect(screen.getByText("what happened")).toBeInTheDocument();
    expect(screen.getByText(invitationText)).toBeInTheDocument();
  });

  it.each([
    ["pull", null, "running pull…"],
    ["conflictContinue", null, "running conflictContinue…"],
    ["rebase", "resolving commit 2 of 5...", "resolving commit 2 of 5..."],
  ])("while %s runs it says so", (running, label, text) => {
    render(<ActionDetailsPanel details={details("pull", { commits: 1 })} running={running} runningLabel={label} />);
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.queryByText("command")).not.toBeInTheDocument();
  });

  it("goes back to the details once the operation has finished", async () => {
    const pull = details("pull", { commits: 1, remote: "origin" });
    const { rerender } = render(<ActionDetailsPanel details={null} running="pull" runningLabel={null} />);
    rerender(<ActionDetailsPanel details={pull} running={null} runningLabel={null} />);
    await waitFor(() => expect(screen.getByText("pulled 1 commit from origin.")).toBeInTheDocument());
    expect(screen.queryByText("running pull…")).not.toBeInTheDocument();
  });

  it("explains a successful pull in every section", () => {
    const pull = details("pull", { commits: 2, remote: "origin/main", branch: "main", before: "abc1234", after: "def5678" });
    const { container } = render(<ActionDetailsPanel details={pull} running={null} runningLabel={null} />);
    expect(container.querySelector("[data-diagram-box]")).not.toBeNull();
    expect(container.querySelectorAll("[data-flow-dot]")).toHaveLength(2);
    expect(screen.getByText("git pull --no-rebase")).toBeInTheDocument();
    expect(screen.getByText(pull.meaning)).toBeInTheDocument();
    const steps = screen.getByText("what happened, step by step").parentElement!;
    expect(within(steps).getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "1reached out to origin/main",
      "2found 2 new commits you didn't have yet",
      "3merged them into main",
    ]);
    expect(container.querySelector('[data-state="before"]')).toHaveTextContent("abc1234");
    expect(container.querySelector('[data-state="after"]')).toHaveStyle({ background: "color-mix(in srgb, var(--lane-3) 12%, var(--surface-2))" });
    expect(screen.getByText("result")).toBeInTheDocument();
    expect(screen.getByText("pulled 2 commits from origin/main.")).toHaveStyle({ color: "var(--text-primary)" });
  });

  it.each([
    ["a conflict", flagged("conflict", { files: ["a.txt"], before: "abc1234", after: "def5678" })],
    ["a plain failure", { ...failed("fatal: refusing"), data: { after: "def5678" } }],
  ])("shows %s as an error without a diagram", (_name, result) => {
    const failure = buildActionDetails("merge", result);
    const { container } = render(<ActionDetailsPanel details={failure} running={null} runningLabel={null} />);
    expect(container.querySelector("[data-diagram-box]")).toBeNull();
    expect(screen.getByText("error")).toBeInTheDocument();
    expect(screen.queryByText("result")).not.toBeInTheDocument();
    expect(screen.getByText(failure.result)).toHaveStyle({ color: "var(--danger)" });
    expect(container.querySelector('[data-state="after"]')).toHaveStyle({
      background: "color-mix(in srgb, var(--danger) 12%, var(--surface-2))",
    });
    expect(screen.queryByText("what happened, step by step")).not.toBeInTheDocument();
  });

  it("shows - for a missing before and no changed row without either", () => {
    const { container, rerender } = render(
      <ActionDetailsPanel details={details("commit", { files: 1, after: "def5678" })} running={null} runningLabel={null} />,
    );
    expect(container.querySelector('[data-state="before"]')).toHaveTextContent(/^-$/);
    expect(container.querySelector('[data-state="after"]')).toHaveTextContent("def5678");
    rerender(<ActionDetailsPanel details={details("commit", { files: 1 })} running={null} runningLabel={null} />);
    expect(screen.queryByText("changed")).not.toBeInTheDocument();
  });

  it("leaves out the diagram box for a kind without a picture", () => {
    const { container } = render(
      <ActionDetailsPanel details={details("reset", { mode: "hard", commits: 1 })} running={null} runningLabel={null} />,
    );
    expect(container.querySelector("[data-diagram-box]")).toBeNull();
  });

  it("shows full commit hashes short, with the full hash on hover and when copied", () => {
    const target = "0123456789abcdef0123456789abcdef01234567";
    const reset = buildActionDetails(
      "reset",
      succeeded({ mode: "hard", commits: 1, branch: "main", target, before: "fedcba9", after: "0123456" }, `git reset --hard ${target}`),
    );
    const { container } = render(<ActionDetailsPanel details={reset} running={null} runningLabel={null} />);
    const panel = container.querySelector("aside")!;
    expect(panel.textContent).not.toContain(target);
    expect(screen.getByText("git reset --hard", { exact: false })).toHaveTextContent(/^git reset --hard 0123456$/);
    expect(screen.getByText("moved main back to", { exact: false })).toHaveTextContent(
      "moved main back to 0123456 and discarded the 1 commit and its changes.",
    );
    const shown = [...panel.querySelectorAll("[data-full-hash]")];
    expect(shown.length).toBeGreaterThanOrEqual(3);
    for (const span of shown) expect(span).toHaveAttribute("title", target);

    const command = screen.getByText("git reset --hard", { exact: false });
    const selection = window.getSelection()!;
    selection.selectAllChildren(command);
    const copied = new Map<string, string>();
    const event = new Event("copy", { bubbles: true, cancelable: true });
    Object.assign(event, { clipboardData: { setData: (kind: string, text: string) => copied.set(kind, text) } });
    command.dispatchEvent(event);
    expect(copied.get("text/plain")).toBe(`git reset --hard ${target}`);
    expect(event.defaultPrevented).toBe(true);
  });

  it.each([
    ["revert", { commits: 2, branch: "main", target: "0123456789abcdef0123456789abcdef01234567" }],
    ["createBranch", { branch: "topic", from: "0123456789abcdef0123456789abcdef01234567" }],
  ] as const)("names a commit short in the %s diagram, full on hover", (kind, data) => {
    const { container } = render(
      <ActionDetailsPanel details={buildActionDetails(kind, succeeded(data))} running={null} runningLabel={null} />,
    );
    const box = container.querySelector("[data-diagram-box]")!;
    expect(box.textContent).not.toContain("0123456789abcdef");
    expect(within(box as HTMLElement).getByTitle("0123456789abcdef0123456789abcdef01234567")).toHaveTextContent(/^0123456$/);
  });

  it("shows git's text as text, never as markup", () => {
    const markup = '<img src=x onerror="alert(1)"><b>bold</b>';
    const { container } = render(
      <ActionDetailsPanel
        details={buildActionDetails("commit", { ...failed(markup, `git commit -m "${markup}"`) })}
        running={null}
        runningLabel={null}
      />,
    );
    expect(container.querySelector("img, b")).toBeNull();
    expect(screen.getByText(markup)).toBeInTheDocument();
  });

  it("shows no command line for a refusal that ran nothing", () => {
    render(
      <ActionDetailsPanel
        details={buildActionDetails("undo", failed("main has moved since then. nothing was changed.", ""))}
        running={null}
        runningLabel={null}
      />,
    );
    expect(screen.getByText("main has moved since then. nothing was changed.")).toBeInTheDocument();
    expect(screen.queryByText("command")).not.toBeInTheDocument();
  });
});
