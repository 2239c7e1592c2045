import { afterEach, describe, expect, it } from "vitest";
import { invoke, setInvokeForTests } from "./invoke";

describe("invoke", () => {
  afterEach(() => {
    setInvokeForTests(null);
    delete window.vostrel;
  });

  it("passes the command and an empty argument object to the shell's bridge", async () => {
    const calls: unknown[] = [];
    window.vostrel = { invoke: async (cmd, args) => (calls.push([cmd, args]), { available: true }) };
    await expect(invoke("check_git_available")).resolves.toEqual({ available: true });
    expect(calls).toEqual([["check_git_available", {}]]);
  });

  it("rejects with the plain error string", async () => {
    window.vostrel = { invoke: () => Promise.reject("command nope not found") };
    await expect(invoke("nope")).rejects.toBe("command nope not found");
  });

  it("rejects when the page runs outside the program", async () => {
    await expect(invoke("status")).rejects.toMatch(/not reachable/);
  });
});
