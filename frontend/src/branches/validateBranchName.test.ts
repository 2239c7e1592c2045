import { describe, expect, it } from "vitest";
import { validateBranchName } from "./validateBranchName";

describe("validateBranchName", () => {
  it.each([
    ["-x", "can't start with a dash."],
    ["--orphan=x", "can't start with a dash."],
    ["/x", "can't start or end with a slash."],
    ["x/", "can't start or end with a slash."],
    ["x.", "can't end with a dot."],
    ["@", 'can\'t be just "@".'],
    ["two words", "can't contain spaces."],
    ["tab\there", "can't contain spaces."],
    ["nb\u00a0sp", "can't contain spaces."],
    ["ideo\u3000graphic", "can't contain spaces."],
    ["a..b", 'can\'t contain "..".'],
    ["x@{1}", 'can\'t contain "@{".'],
    ["feature//x", "can't contain two slashes in a row."],
    ["a~1", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["a^", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["a:b", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["what?", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["st*r", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["[x", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["back\\slash", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["bell\u0007", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["del\u007f", "can't contain spaces or the characters ~ ^ : ? * [ \\"],
    ["feature/.hidden", 'no part between slashes can start with a dot or end with ".lock".'],
    [".hidden", 'no part between slashes can start with a dot or end with ".lock".'],
    ["x.lock", 'no part between slashes can start with a dot or end with ".lock".'],
    ["x.lock/y", 'no part between slashes can start with a dot or end with ".lock".'],
  ])("%j gives %j", (name, message) => {
    expect(validateBranchName(name)).toBe(message);
  });

  it("gives the first rule that applies", () => {
    expect(validateBranchName("-a b")).toBe("can't start with a dash.");
    expect(validateBranchName("/a..b")).toBe("can't start or end with a slash.");
    expect(validateBranchName("a b..c")).toBe("can't contain spaces.");
    expect(validateBranchName("a..b~")).toBe('can\'t contain "..".');
    expect(validateBranchName("a//.b")).toBe("can't contain two slashes in a row.");
  });

  it.each(["main", "feature/login", "fix-1.2", "a@b", "x.lockfile", "über"])("accepts %j", (name) => {
    expect(validateBranchName(name)).toBeNull();
  });
});
