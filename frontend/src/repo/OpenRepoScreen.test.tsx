import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { OpenRepoScreen, type OpenRepoScreenProps } from "./OpenRepoScreen";

function renderScreen(overrides: Partial<OpenRepoScreenProps> = {}) {
  const props: OpenRepoScreenProps = {
    opening: false,
    openError: null,
    showManualInput: false,
    pathInput: "",
    onBrowse: vi.fn(),
    onToggleManualInput: vi.fn(),
    onPathInputChange: vi.fn(),
    onManualOpen: vi.fn(),
    notGitFolderPath: null,
    initRemoteUrl: "",
    onInitRemoteUrlChange: vi.fn(),
    onInit: vi.fn(),
    onCancelInit: vi.fn(),
    showCloneInput: false,
    onToggleCloneInput: vi.fn(),
    cloneUrl: "",
    onCloneUrlChange: vi.fn(),
    onClone: vi.fn(),
    cloning: false,
    ...overrides,
  };
  render(<OpenRepoScreen {...props} />);
  return props;
}

const button = (name: string) => screen.getByRole("button", { name });

describe("OpenRepoScreen", () => {
  it("leaves the drawing, invisible at its start, out of the first frame and adds it after", async () => {
    renderScreen();
    const box = screen.getByTestId("welcome-art-box");
    expect(box.querySelector("svg")).toBeNull();
    await waitFor(() => expect(box.querySelector("svg")).not.toBeNull());
    expect(box.querySelectorAll("[data-node]").length).toBeGreaterThan(0);
  });

  it("promises only what the program does", () => {
    renderScreen();
    const promises = [...screen.getAllByRole("listitem")].map((item) => item.textContent);
    expect(promises).toEqual([
      "commits, branches, merges, pushes and pulls explained in plain language",
      "many steps can be undone; discards, hard resets and force pushes ask first",
      "stage changes file-by-file, even piece-by-piece",
      "every branch visible, one click to switch",
    ]);
    expect(
      screen.getByText(
        "A git client that explains what it's doing. open a folder, clone a repository, or start a brand new one.",
      ),
    ).toBeInTheDocument();
    expect(
      screen.getByText("everything runs locally: your code leaves your machine only when you push it to a remote."),
    ).toBeInTheDocument();
  });

  it("the path field takes focus when shown, and open cannot act on an empty field", async () => {
    const onManualOpen = vi.fn();
    renderScreen({ showManualInput: true, pathInput: "", onManualOpen });
    const field = screen.getByRole("textbox", { name: "repository path" });
    expect(field).toHaveFocus();
    expect(button("open")).toBeDisabled();
    expect(button("open").style.cursor).toBe("not-allowed");
    await userEvent.click(button("open"));
    expect(onManualOpen).not.toHaveBeenCalled();
  });

  it("offers the three ways in and hands each to its action", async () => {
    const props = renderScreen();
    await userEvent.click(button("choose a folder"));
    await userEvent.click(button("clone from a URL"));
    await userEvent.click(button("or paste a path instead"));
    expect(props.onBrowse).toHaveBeenCalledTimes(1);
    expect(props.onToggleCloneInput).toHaveBeenCalledTimes(1);
    expect(props.onToggleManualInput).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("textbox")).toBeNull();
  });

  it.each([
    ["opening", { opening: true }, "opening…", "clone"],
    ["cloning", { cloning: true }, "choose a folder", "cloning…"],
  ])("while %s every button but the path toggle is disabled", async (_, busy, browseLabel, cloneLabel) => {
    const props = renderScreen({
      ...busy,
      showCloneInput: true,
      cloneUrl: "git@example.com:team/project.git",
      showManualInput: true,
      pathInput: "/srv/repo",
      notGitFolderPath: "/srv/plain",
    });
    for (const name of [browseLabel, "clone from a URL", cloneLabel, "open", "cancel"]) {
      expect(button(name)).toBeDisabled();
    }
    expect(button(props.opening ? "setting up…" : "initialize repository")).toBeDisabled();
    expect(button("hide")).toBeEnabled();
    for (const field of ["repository URL", "repository path", "remote URL"]) {
      await userEvent.type(screen.getByLabelText(field), "{Enter}");
    }
    expect(props.onClone).not.toHaveBeenCalled();
    expect(props.onManualOpen).not.toHaveBeenCalled();
    expect(props.onInit).not.toHaveBeenCalled();
  });

  it("keeps clone disabled for a URL of only spaces, and Enter does nothing", async () => {
    const props = renderScreen({ showCloneInput: true, cloneUrl: "   " });
    expect(button("clone")).toBeDisabled();
    await userEvent.type(screen.getByLabelText("repository URL"), "{Enter}");
    expect(props.onClone).not.toHaveBeenCalled();
  });

  it("clones by the button or Enter, with the field focused when it shows up", async () => {
    const props = renderScreen({ showCloneInput: true, cloneUrl: "https://example.com/team/project.git" });
    expect(screen.getByLabelText("repository URL")).toHaveFocus();
    expect(screen.getByText("you'll be asked where to put it. Vostrel creates a new folder there for the repo.")).toBeInTheDocument();
    await userEvent.click(button("clone"));
    await userEvent.keyboard("{Enter}");
    expect(props.onClone).toHaveBeenCalledTimes(2);
  });

  it.each(["", "  ", "\u00a0\t"])("never opens the typed path %j, by button or Enter", async (pathInput) => {
    const props = renderScreen({ showManualInput: true, pathInput });
    expect(button("open")).toBeDisabled();
    await userEvent.type(screen.getByPlaceholderText("/path/to/repo"), "{Enter}");
    expect(props.onManualOpen).not.toHaveBeenCalled();
  });

  it("opens a typed path by the button or Enter and reports edits", async () => {
    const props = renderScreen({ showManualInput: true, pathInput: " /srv/repo " });
    await userEvent.click(button("open"));
    await userEvent.type(screen.getByPlaceholderText("/path/to/repo"), "{Enter}");
    expect(props.onManualOpen).toHaveBeenCalledTimes(2);
    fireEvent.change(screen.getByPlaceholderText("/path/to/repo"), { target: { value: "/srv/other" } });
    expect(props.onPathInputChange).toHaveBeenCalledWith("/srv/other");
  });

  it("offers to initialise the refused folder, without an error box", async () => {
    const props = renderScreen({ notGitFolderPath: "/home/me/plain", initRemoteUrl: "" });
    expect(screen.getByText("that folder isn't a git repository yet")).toBeInTheDocument();
    expect(screen.getByText("/home/me/plain")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
    fireEvent.change(screen.getByLabelText("remote URL"), { target: { value: "git@example.com:me/plain.git" } });
    expect(props.onInitRemoteUrlChange).toHaveBeenCalledWith("git@example.com:me/plain.git");
    await userEvent.type(screen.getByLabelText("remote URL"), "{Enter}");
    await userEvent.click(button("initialize repository"));
    await userEvent.click(button("cancel"));
    expect(props.onInit).toHaveBeenCalledTimes(2);
    expect(props.onCancelInit).toHaveBeenCalledTimes(1);
  });

  it("shows any other failure in the error box, without the panel", () => {
    renderScreen({ openError: "couldn't reach that remote. check your network or VPN connection." });
    expect(screen.getByRole("alert")).toHaveTextContent("couldn't reach that remote. check your network or VPN connection.");
    expect(screen.queryByText("that folder isn't a git repository yet")).toBeNull();
  });

  it("shows neither panel nor error box for empty texts", () => {
    renderScreen({ notGitFolderPath: "", openError: "" });
    expect(screen.queryByRole("region", { name: "initialise a repository" })).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
