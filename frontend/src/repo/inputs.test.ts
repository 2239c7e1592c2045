import { describe, expect, it } from "vitest";
import { initRemoteUrlOf, isBlank, trimWhiteSpace, typedRepoPath } from "./inputs";

describe("typed text", () => {
  it.each([
    ["  /home/me/proj \n", "/home/me/proj"],
    ["\u00a0\u2003/srv/repo\u0085", "/srv/repo"],
    ["/keeps inner  spaces/", "/keeps inner  spaces/"],
  ])("trims %j to %j", (input, trimmed) => {
    expect(trimWhiteSpace(input)).toBe(trimmed);
    expect(typedRepoPath(input)).toBe(trimmed);
  });

  it.each(["", "   ", "\t\n", "\u3000\u00a0"])("never turns blank %j into a path or a remote", (input) => {
    expect(isBlank(input)).toBe(true);
    expect(typedRepoPath(input)).toBeNull();
    expect(initRemoteUrlOf(input)).toBeNull();
  });

  it("keeps the byte-order mark, which is no white space", () => {
    expect(trimWhiteSpace("\ufeffx")).toBe("\ufeffx");
  });
});
