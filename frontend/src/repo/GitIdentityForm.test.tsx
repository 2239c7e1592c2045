import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setInvokeForTests } from "../bridge/invoke";
import { GitIdentityForm } from "./GitIdentityForm";

afterEach(() => setInvokeForTests(null));

function deferred() {
  let resolve!: (v: unknown) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function renderForm() {
  const onSaved = vi.fn();
  render(<GitIdentityForm repoPath="/srv/repo" onSaved={onSaved} />);
  return {
    onSaved,
    name: screen.getByPlaceholderText("your name"),
    email: screen.getByLabelText("email"),
    save: () => screen.getByRole("button", { name: /save & continue|saving…/ }),
  };
}

describe("GitIdentityForm", () => {
  it.each([
    ["", ""],
    ["Ada", ""],
    ["   ", "ada@example.com"],
    ["Ada", " \u00a0 "],
  ])("stays disabled for name %j and e-mail %j, and Enter sends nothing", async (name, email) => {
    const invoke = vi.fn();
    setInvokeForTests(invoke);
    const form = renderForm();
    if (name) await userEvent.type(form.name, name);
    if (email) await userEvent.type(form.email, email);
    expect(form.save()).toBeDisabled();
    await userEvent.type(form.email, "{Enter}");
    expect(invoke).not.toHaveBeenCalled();
  });

  it("saves the trimmed values once while saving, then reports it", async () => {
    const pending = deferred();
    const invoke = vi.fn().mockReturnValue(pending.promise);
    setInvokeForTests(invoke);
    const form = renderForm();
    await userEvent.type(form.name, "  Ada Lovelace ");
    await userEvent.type(form.email, " ada@example.com  ");
    await userEvent.type(form.email, "{Enter}{Enter}");
    expect(form.save()).toHaveTextContent("saving…");
    expect(form.save()).toBeDisabled();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith("set_git_identity", {
      repoPath: "/srv/repo",
      name: "Ada Lovelace",
      email: "ada@example.com",
    });
    pending.resolve(null);
    await waitFor(() => expect(form.onSaved).toHaveBeenCalledTimes(1));
  });

  it("shows a refusal, keeps what was typed and lets the user try again", async () => {
    const invoke = vi.fn().mockRejectedValueOnce("error: could not lock config file /home/me/.gitconfig: File exists");
    setInvokeForTests(invoke);
    const form = renderForm();
    await userEvent.type(form.name, "Ada");
    await userEvent.type(form.email, "ada@example.com");
    await userEvent.click(form.save());
    expect(await screen.findByRole("alert")).toHaveTextContent("could not lock config file");
    expect(form.name).toHaveValue("Ada");
    expect(form.email).toHaveValue("ada@example.com");
    expect(form.onSaved).not.toHaveBeenCalled();
    expect(form.save()).toHaveTextContent("save & continue");

    invoke.mockResolvedValueOnce(null);
    await userEvent.click(form.save());
    await waitFor(() => expect(form.onSaved).toHaveBeenCalledTimes(1));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
