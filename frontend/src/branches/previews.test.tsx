import { act, render, renderHook, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import type { FileChange } from "../bridge/types";
import type { CommitActionContext } from "../graph/commitActions";
import { CommitRangePreview } from "./CommitRangePreview";
import { FileChangesPreview } from "./FileChangesPreview";
import { PreviewTabs } from "./PreviewTabs";
import { groupFileChanges, shortHash, truncateMessage } from "./previewModel";
import { usePreviewFiles } from "./usePreviewFiles";

afterEach(() => setInvokeForTests(null));

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe("text helpers", () => {
  it("cuts a long message to one below the limit and adds an ellipsis", () => {
    const sixty = "x".repeat(60);
    expect(truncateMessage(sixty)).toBe(`${"x".repeat(47)}…`);
    expect(truncateMessage("y".repeat(48))).toBe("y".repeat(48));
    expect(truncateMessage("abcdef", 4)).toBe("abc…");
    expect(shortHash("0123456789abcdef")).toBe("0123456");
  });

  it("groups files in the fixed order and leaves unknown statuses out", () => {
    const files: FileChange[] = [
      { path: "m1", status: "modified" },
      { path: "r", status: "renamed" },
      { path: "a", status: "added" },
      { path: "odd", status: "copied" },
      { path: "m2", status: "modified" },
    ];
    expect(groupFileChanges(files).map((g) => [g.heading, g.files.map((f) => f.path)])).toEqual([
      ["will be added", ["a"]],
      ["will be modified", ["m1", "m2"]],
      ["will be renamed", ["r"]],
    ]);
  });
});

describe("usePreviewFiles", () => {
  it("keeps the newest load's answer when an older one arrives last", async () => {
    const first = deferred<FileChange[]>();
    const second = deferred<FileChange[]>();
    const invoke = vi.fn().mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    setInvokeForTests(invoke);
    const { result } = renderHook(() => usePreviewFiles());

    act(() => result.current.loadPreviewFiles("/repo", "HEAD...one"));
    act(() => result.current.loadPreviewFiles("/repo", "HEAD...two"));
    expect(invoke).toHaveBeenNthCalledWith(2, "diff_name_status", { repoPath: "/repo", range: "HEAD...two" });
    expect(result.current.previewFilesLoading).toBe(true);
    expect(result.current.previewFiles).toBeNull();

    await act(async () => second.resolve([{ path: "two.txt", status: "added" }]));
    expect(result.current.previewFiles).toEqual([{ path: "two.txt", status: "added" }]);
    expect(result.current.previewFilesLoading).toBe(false);
    await act(async () => first.resolve([{ path: "one.txt", status: "deleted" }]));
    expect(result.current.previewFiles).toEqual([{ path: "two.txt", status: "added" }]);
  });

  it("turns a rejection into an empty list, and a cleared preview still takes a running load", async () => {
    const failing = deferred<FileChange[]>();
    const later = deferred<FileChange[]>();
    setInvokeForTests(vi.fn().mockReturnValueOnce(failing.promise).mockReturnValueOnce(later.promise));
    const { result } = renderHook(() => usePreviewFiles());

    act(() => result.current.loadPreviewFiles("/repo", "a..b"));
    await act(async () => failing.reject("fatal: bad revision"));
    expect(result.current.previewFiles).toEqual([]);
    expect(result.current.previewFilesLoading).toBe(false);

    act(() => result.current.loadPreviewFiles("/repo", "a..c"));
    act(() => result.current.setPreviewFiles(null));
    await act(async () => later.resolve([{ path: "c", status: "modified" }]));
    expect(result.current.previewFiles).toEqual([{ path: "c", status: "modified" }]);
  });
});

describe("FileChangesPreview", () => {
  it("shows loading, nothing, or the groups with counts and full paths as tooltips", () => {
    const { rerender } = render(<FileChangesPreview files={[{ path: "a", status: "added" }]} loading />);
    expect(screen.getByText("loading file changes…")).toBeInTheDocument();
    expect(screen.queryByText("a")).toBeNull();

    rerender(<FileChangesPreview files={[]} loading={false} />);
    expect(screen.getByText("no file changes")).toBeInTheDocument();

    const long = "src/a/very/long/path/to/some/file.txt";
    rerender(
      <FileChangesPreview
        files={[
          { path: long, status: "deleted" },
          { path: "b.txt", status: "deleted" },
          { path: "new.txt", status: "added" },
        ]}
        loading={false}
      />,
    );
    const groups = screen.getAllByTestId(/^file-group-/);
    expect(groups.map((g) => g.dataset.testid)).toEqual(["file-group-added", "file-group-deleted"]);
    expect(within(groups[1]).getByText("will be removed (2)")).toBeInTheDocument();
    expect(screen.getByText(long)).toHaveAttribute("title", long);
  });
});

describe("PreviewTabs", () => {
  it("starts on commits, labels the files tab with its count, and switches", async () => {
    const { rerender } = render(<PreviewTabs commitsContent="the commits" filesContent="the files" filesCount={0} />);
    expect(screen.getByRole("tab", { name: "files" })).toBeInTheDocument();
    expect(screen.getByText("the commits")).toBeInTheDocument();
    rerender(<PreviewTabs commitsContent="the commits" filesContent="the files" filesCount={12} />);
    await userEvent.click(screen.getByRole("tab", { name: "files (12)" }));
    expect(screen.getByText("the files")).toBeInTheDocument();
    expect(screen.queryByText("the commits")).toBeNull();
    expect(screen.getByRole("tab", { name: "files (12)" })).toHaveAttribute("aria-selected", "true");
  });
});

describe("CommitRangePreview", () => {
  const context = (affectedMore: number): CommitActionContext => ({
    head: { hash: "aaaaaaa111", message: "the newest commit with a message far longer than forty-eight characters" },
    target: { hash: "bbbbbbb222", message: "old" },
    commits: 2,
    affected: [
      { hash: "aaaaaaa111", message: "the newest commit" },
      { hash: "ccccccc333", message: "middle" },
    ],
    affectedMore,
  });

  it.each([
    [0, null],
    [1, "+1 more commit"],
    [3, "+3 more commits"],
  ])("with %i more shows %j", (more, line) => {
    render(<CommitRangePreview context={context(more)} afterCaption="content will match" listCaption="undone:" />);
    expect(screen.getByText("now")).toBeInTheDocument();
    expect(screen.getByText("content will match")).toBeInTheDocument();
    expect(screen.getByText("bbbbbbb")).toBeInTheDocument();
    const cut = screen.getByTitle(context(0).head.message);
    expect(cut.textContent).toHaveLength(48);
    expect(within(screen.getByTestId("affected-commits")).getByText("ccccccc")).toBeInTheDocument();
    if (line) expect(screen.getByText(line)).toBeInTheDocument();
    else expect(screen.queryByText(/more commit/)).toBeNull();
  });
});
