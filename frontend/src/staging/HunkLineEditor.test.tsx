import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import { HunkLineEditor } from "./HunkLineEditor";
import { estimatedPartHeight, partOffsets, roomOf } from "./partWindow";

afterEach(() => setInvokeForTests(null));
// framer-motion measures "auto" heights through it; jsdom has none.
window.scrollTo = () => {};

const one = "@@ -1,3 +1,3 @@\n a\n-b\n+B\n c";
const two = "@@ -9,2 +9,3 @@\n x\n+y\n+z";

interface Wire {
  hunks: string[];
  whole_file_only?: boolean;
  staged?: boolean;
  submodule?: boolean;
}

// A fake back end: `file_hunks` answers the next queued diff (the last one
// repeats); every other command resolves to null unless `fail` names it.
function fakeBackEnd(diffs: Wire[], fail: Record<string, string> = {}) {
  const queue = [...diffs];
  const invoke = vi.fn(async (cmd: string, _args?: unknown) => {
    if (cmd === "file_hunks") {
      const next = queue.length > 1 ? queue.shift()! : queue[0];
      return { whole_file_only: false, staged: false, ...next };
    }
    if (cmd in fail) throw fail[cmd];
    return null;
  });
  setInvokeForTests(invoke);
  return invoke;
}

function renderEditor(reloadKey: unknown = 0) {
  const onBack = vi.fn();
  const onChanged = vi.fn();
  const view = render(
    <HunkLineEditor repoPath="/r" filePath="src/f.txt" onBack={onBack} onChanged={onChanged} reloadKey={reloadKey} />,
  );
  const rerender = (key: unknown) =>
    view.rerender(
      <HunkLineEditor repoPath="/r" filePath="src/f.txt" onBack={onBack} onChanged={onChanged} reloadKey={key} />,
    );
  return { onBack, onChanged, rerender };
}

const cards = () => screen.getAllByTestId("hunk-card");
const calls = (invoke: ReturnType<typeof fakeBackEnd>, cmd: string) => invoke.mock.calls.filter(([c]) => c === cmd);

describe("HunkLineEditor", () => {
  it("shows each part with every changed line checked, and counts what stays checked", async () => {
    fakeBackEnd([{ hunks: [one, two] }]);
    renderEditor();
    expect(screen.getByText("loading…")).toBeInTheDocument();
    await screen.findByText("part 1 of 2");
    expect(screen.getByText("part 2 of 2")).toBeInTheDocument();
    expect(screen.getByText("editing changes in")).toBeInTheDocument();
    expect(screen.getByText("src/f.txt")).toBeInTheDocument();
    const first = within(cards()[0]);
    expect(first.getAllByRole("checkbox")).toHaveLength(2);
    expect(first.getAllByRole("checkbox").every((b) => (b as HTMLInputElement).checked)).toBe(true);
    expect(first.getByTitle("include this removed line")).toBeInTheDocument();

    await userEvent.click(first.getByTitle("include this added line"));
    expect(first.getByRole("button", { name: "stage 1/2 lines" })).toBeEnabled();
    expect(first.getByRole("button", { name: "discard 1/2 lines" })).toBeEnabled();
    await userEvent.click(first.getByRole("button", { name: "select all" }));
    expect(first.getByRole("button", { name: "stage 2/2 lines" })).toBeInTheDocument();
    await userEvent.click(first.getByRole("button", { name: "deselect all" }));
    expect(first.getByRole("button", { name: "stage 0/2 lines" })).toBeDisabled();
    expect(first.getByRole("button", { name: "discard 0/2 lines" })).toBeDisabled();
  });

  it("stages the checked rows of a part with the part as shown, reads the hunks again and reports the change", async () => {
    const invoke = fakeBackEnd([{ hunks: [one, two] }, { hunks: [two] }]);
    const { onChanged } = renderEditor();
    await screen.findByText("part 1 of 2");
    const first = within(cards()[0]);
    await userEvent.click(first.getByTitle("include this removed line"));
    await userEvent.click(first.getByTitle("include this removed line"));
    await userEvent.click(first.getByRole("button", { name: "stage 2/2 lines" }));
    await waitFor(() => expect(onChanged).toHaveBeenCalledTimes(1));
    expect(calls(invoke, "stage_hunk_lines")).toEqual([
      ["stage_hunk_lines", { repoPath: "/r", path: "src/f.txt", hunkIndex: 0, lines: [3, 2], hunkText: one }],
    ]);
    await screen.findByText("part 1 of 1");
  });

  it("asks before discarding lines and discards only after the confirmation", async () => {
    const invoke = fakeBackEnd([{ hunks: [one] }]);
    renderEditor();
    await screen.findByText("part 1 of 1");
    await userEvent.click(screen.getByTitle("include this added line"));
    await userEvent.click(screen.getByRole("button", { name: "discard 1/2 lines" }));
    const dialog = screen.getByRole("dialog", { name: "discard for good?" });
    expect(dialog).toHaveTextContent('this throws away 1/2 lines in "src/f.txt". it can\'t be brought back.');
    await userEvent.click(within(dialog).getByRole("button", { name: "cancel" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(calls(invoke, "discard_hunk_lines")).toHaveLength(0);

    await userEvent.click(screen.getByRole("button", { name: "discard 1/2 lines" }));
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "discard" }));
    await waitFor(() => expect(calls(invoke, "discard_hunk_lines")).toHaveLength(1));
    expect(calls(invoke, "discard_hunk_lines")[0][1]).toMatchObject({ hunkIndex: 0, lines: [2] });
  });

  it("offers unstaging for staged hunks", async () => {
    const invoke = fakeBackEnd([{ hunks: [one], staged: true }]);
    renderEditor();
    const button = await screen.findByRole("button", { name: "unstage 2/2 lines" });
    expect(button).toHaveAttribute("title", "unstage just the checked lines, the working tree is untouched");
    expect(screen.queryByRole("button", { name: /^stage|^discard/ })).not.toBeInTheDocument();
    expect(screen.getByText(/nothing unstaged here, these lines are already staged/)).toBeInTheDocument();
    await userEvent.click(button);
    await waitFor(() => expect(calls(invoke, "unstage_hunk_lines")).toHaveLength(1));
  });

  it("shows a failed change, keeps the file open and shows the hunks as they are now", async () => {
    const changed = one.replace("+B", "+BB");
    const invoke = fakeBackEnd([{ hunks: [one, two] }, { hunks: [changed, two] }], {
      stage_hunk_lines: "that change isn't there anymore, the file may have changed. refresh and try again.",
    });
    const { onChanged } = renderEditor();
    await screen.findByText("part 1 of 2");
    await userEvent.click(within(cards()[1]).getAllByTitle("include this added line")[0]);
    await userEvent.click(within(cards()[0]).getByRole("button", { name: "stage 2/2 lines" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("that change isn't there anymore");
    await waitFor(() => expect(screen.getByText("BB")).toBeInTheDocument());
    expect(calls(invoke, "file_hunks")).toHaveLength(2);
    expect(onChanged).not.toHaveBeenCalled();
    // The part that did not change keeps its checks (the replaced card may still be leaving).
    const second = cards().find((card) => within(card).queryByText("part 2 of 2"))!;
    expect(within(second).getByRole("button", { name: "stage 1/2 lines" })).toBeInTheDocument();
  });

  it("reads the hunks again whenever the views reload", async () => {
    const invoke = fakeBackEnd([{ hunks: [one] }, { hunks: [one, two] }]);
    const { rerender } = renderEditor("first");
    await screen.findByText("part 1 of 1");
    await userEvent.click(screen.getByTitle("include this added line"));
    rerender("first");
    expect(calls(invoke, "file_hunks")).toHaveLength(1);
    rerender("second");
    await screen.findByText("part 1 of 2");
    expect(within(cards()[0]).getByRole("button", { name: "stage 1/2 lines" })).toBeInTheDocument();
    expect(within(cards()[1]).getByRole("button", { name: "stage 2/2 lines" })).toBeInTheDocument();
  });

  it("offers whole-file actions for a file that has no parts", async () => {
    const invoke = fakeBackEnd([{ hunks: [], whole_file_only: true }]);
    const { onBack, onChanged } = renderEditor();
    expect(await screen.findByText(/it can't be split into parts/)).toHaveTextContent(
      'which git only tracks as "changed" or not, never line by line. stage or discard the whole file instead:',
    );
    await userEvent.click(screen.getByRole("button", { name: "discard whole file" }));
    const dialog = screen.getByRole("dialog", { name: "discard for good?" });
    expect(dialog).toHaveTextContent('this throws away every unstaged change in "src/f.txt". it can\'t be brought back.');
    await userEvent.click(within(dialog).getByRole("button", { name: "discard" }));
    await waitFor(() => expect(onBack).toHaveBeenCalledTimes(1));
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(calls(invoke, "discard_file")).toEqual([["discard_file", { repoPath: "/r", path: "src/f.txt" }]]);
  });

  it("says a submodule is whole-file only and what its discard does", async () => {
    fakeBackEnd([{ hunks: [], whole_file_only: true, submodule: true }]);
    renderEditor();
    expect(await screen.findByText(/this is a submodule/)).toHaveTextContent(
      "this is a submodule, a repository of its own: git records only which commit it's on, never its lines. stage or discard the whole file instead:",
    );
    expect(screen.queryByText(/likely binary/)).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "discard whole file" }));
    expect(screen.getByRole("dialog", { name: "discard for good?" })).toHaveTextContent(
      'this puts the submodule "src/f.txt" back on the commit this repository records for it. its own files must have no changes.',
    );
  });

  it("unstages a staged binary file whole, and shows a refusal without closing", async () => {
    fakeBackEnd([{ hunks: [], whole_file_only: true, staged: true }], { unstage_file: "git said no" });
    const { onBack } = renderEditor();
    await userEvent.click(await screen.findByRole("button", { name: "unstage whole file" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("git said no");
    expect(onBack).not.toHaveBeenCalled();
    expect(screen.queryByRole("button", { name: "stage whole file" })).not.toBeInTheDocument();
  });

  it("says when nothing is left to split up, and goes back on request", async () => {
    fakeBackEnd([{ hunks: [] }]);
    const { onBack } = renderEditor();
    expect(await screen.findByText("nothing unstaged left to split up in this file.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "back to changed files" }));
    expect(onBack).toHaveBeenCalledTimes(1);
  });

  it("marks the running part and holds the other parts' buttons", async () => {
    let finish!: () => void;
    const invoke = vi.fn((cmd: string) => {
      if (cmd === "file_hunks") return Promise.resolve({ hunks: [one, two], whole_file_only: false, staged: false });
      return new Promise((resolve) => (finish = () => resolve(null)));
    });
    setInvokeForTests(invoke);
    renderEditor();
    await screen.findByText("part 1 of 2");
    await userEvent.click(within(cards()[0]).getByRole("button", { name: "stage 2/2 lines" }));
    expect(within(cards()[0]).getAllByRole("button", { name: "…" })).toHaveLength(2);
    expect(within(cards()[1]).getByRole("button", { name: "stage 2/2 lines" })).toBeDisabled();
    await act(async () => finish());
    await waitFor(() => expect(within(cards()[1]).getByRole("button", { name: "stage 2/2 lines" })).toBeEnabled());
  });

  it("draws only the parts near the view of a long file, keeps the others' room and follows the scrolling", async () => {
    const many = Array.from({ length: 300 }, (_, i) => `@@ -${i * 40 + 1},3 +${i * 40 + 1},3 @@\n a\n-b${i}\n+B${i}\n c`);
    const invoke = fakeBackEnd([{ hunks: many }]);
    renderEditor();
    await screen.findByText("part 1 of 300");
    const offsets = partOffsets(many.map(estimatedPartHeight));
    const rooms = () => screen.getAllByTestId("hunk-stand-in");
    expect(cards().length).toBeLessThan(40);
    // The parts below are stood in for by their room.
    expect(rooms()).toHaveLength(1);
    expect(rooms()[0].style.height).toBe(`${roomOf(offsets, cards().length, 300)}px`);

    // The focused part stays drawn while the view moves on.
    const list = cards()[0].parentElement!;
    act(() => within(cards()[0]).getByTitle("include this added line").focus());
    list.getBoundingClientRect = () => ({ top: -offsets[150], bottom: -offsets[150] + 100000 }) as DOMRect;
    fireEvent.scroll(window);
    await screen.findByText("part 151 of 300");
    expect(screen.getByText("part 1 of 300")).toBeInTheDocument();
    expect(screen.queryByText("part 2 of 300")).not.toBeInTheDocument();
    expect(cards().length).toBeLessThan(40);
    // Parts scrolled away go at once, without leaving.
    expect(document.querySelector("[data-leaving]")).toBeNull();
    const firstDrawn = Number(cards()[1].getAttribute("data-part"));
    expect(firstDrawn).toBeLessThanOrEqual(150);
    expect(rooms()[0].style.height).toBe(`${roomOf(offsets, 1, firstDrawn)}px`);

    const card = within(cards().find((c) => within(c).queryByText("part 151 of 300"))!);
    await userEvent.click(card.getByTitle("include this added line"));
    expect(screen.queryByText("part 1 of 300")).not.toBeInTheDocument();
    await userEvent.click(card.getByRole("button", { name: "stage 1/2 lines" }));
    await waitFor(() => expect(calls(invoke, "stage_hunk_lines")).toHaveLength(1));
    expect(calls(invoke, "stage_hunk_lines")[0][1]).toMatchObject({ hunkIndex: 150, lines: [2], hunkText: many[150] });
  });
});
