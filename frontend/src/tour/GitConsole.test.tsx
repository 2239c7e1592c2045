import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests, type InvokeArgs } from "../bridge/invoke";
import { GitConsole } from "./GitConsole";

type Answer = { command: string; success: boolean; stdout: string; stderr: string };

function backEnd(answer: (input: string) => Answer | Promise<Answer>) {
  const sent: InvokeArgs[] = [];
  setInvokeForTests(async (cmd, args = {}) => {
    if (cmd !== "run_raw_command") throw `unexpected ${cmd}`;
    sent.push(args);
    return answer(String(args.input));
  });
  return sent;
}

const field = () => screen.getByRole("textbox", { name: "git command" });

async function runTyped(text: string) {
  await userEvent.type(field(), `${text}{Enter}`);
}

describe("GitConsole", () => {
  afterEach(() => setInvokeForTests(null));

  it("runs the trimmed text, logs the answer and reloads the views", async () => {
    const sent = backEnd((input) => ({ command: `git ${input}`, success: true, stdout: "clean\n", stderr: "progress" }));
    const onRan = vi.fn();
    render(<GitConsole repoPath="/r" onRan={onRan} />);
    await runTyped("  status ");
    await screen.findByText("$ git status");
    expect(sent).toEqual([{ repoPath: "/r", input: "status" }]);
    expect(field()).toHaveValue("");
    expect(onRan).toHaveBeenCalledTimes(1);
    expect(screen.getByText("progress")).toHaveStyle({ color: "var(--text-muted)" });
  });

  it("shows a failed run's error in the danger colour and never sends blank text", async () => {
    const sent = backEnd((input) => ({ command: `git ${input}`, success: false, stdout: "", stderr: "fatal: bad" }));
    render(<GitConsole repoPath="/r" onRan={() => {}} />);
    await runTyped("   ");
    expect(sent).toHaveLength(0);
    await runTyped("nope");
    expect(await screen.findByText("fatal: bad")).toHaveStyle({ color: "var(--danger)" });
  });

  it("recalls earlier commands with the arrow keys", async () => {
    backEnd((input) => ({ command: `git ${input}`, success: true, stdout: "", stderr: "" }));
    render(<GitConsole repoPath="/r" onRan={() => {}} />);
    await runTyped("status");
    await screen.findByText("$ git status");
    await runTyped("log  --oneline");
    await screen.findByText("$ git log --oneline", { normalizer: (t) => t.replace(/\s+/g, " ") });
    await userEvent.type(field(), "{ArrowUp}");
    expect(field()).toHaveValue("log  --oneline");
    await userEvent.type(field(), "{ArrowUp}{ArrowUp}");
    expect(field()).toHaveValue("status");
    await userEvent.type(field(), "{ArrowDown}{ArrowDown}");
    expect(field()).toHaveValue("");
  });

  it("shows that a line is running until git answers", async () => {
    let answer: (a: Answer) => void = () => {};
    backEnd(() => new Promise<Answer>((resolve) => (answer = resolve)));
    render(<GitConsole repoPath="/r" onRan={() => {}} />);
    expect(screen.queryByRole("status")).toBeNull();
    await runTyped("fetch");
    expect(screen.getByRole("status")).toHaveTextContent("running…");
    expect(field()).toBeDisabled();
    expect(field()).toHaveAttribute("aria-busy", "true");
    await act(async () => answer({ command: "git fetch", success: true, stdout: "", stderr: "" }));
    expect(screen.queryByRole("status")).toBeNull();
    expect(field()).toBeEnabled();
  });

  it("a rejected run adds no entry and keeps the text", async () => {
    setInvokeForTests(async () => Promise.reject("failed to run git: No such file or directory (os error 2)"));
    const onRan = vi.fn();
    render(<GitConsole repoPath="/r" onRan={onRan} />);
    await runTyped("status");
    expect(await screen.findByRole("alert")).toHaveTextContent("failed to run git");
    expect(field()).toHaveValue("status");
    expect(onRan).not.toHaveBeenCalled();
    expect(screen.queryByTestId("console-log")).toBeNull();
  });

  it("another repository empties the log and the field", async () => {
    backEnd((input) => ({ command: `git ${input}`, success: true, stdout: "", stderr: "" }));
    const { rerender } = render(<GitConsole repoPath="/a" onRan={() => {}} />);
    await runTyped("status");
    await screen.findByText("$ git status");
    await userEvent.type(field(), "half");
    rerender(<GitConsole repoPath="/b" onRan={() => {}} />);
    await waitFor(() => expect(screen.queryByText("$ git status")).toBeNull());
    expect(field()).toHaveValue("");
    expect(screen.queryByText("show output")).toBeNull();
  });

  it("Escape hides the log and the button shows it again", async () => {
    backEnd((input) => ({ command: `git ${input}`, success: true, stdout: "x", stderr: "" }));
    render(<GitConsole repoPath="/r" onRan={() => {}} />);
    await runTyped("status");
    await screen.findByTestId("console-log");
    fireEvent.keyDown(field(), { key: "Escape" });
    expect(screen.queryByTestId("console-log")).toBeNull();
    await act(() => userEvent.click(screen.getByRole("button", { name: "show output" })));
    expect(screen.getByTestId("console-log")).toBeInTheDocument();
  });
});
