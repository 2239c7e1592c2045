import { describe, expect, it } from "vitest";
import { forcePushIntro, forcePushOfferFrom, remoteOnlyLine, remoteOnlyLines } from "./forcePushOffer";

describe("forcePushOfferFrom", () => {
  const hash = "a".repeat(40);
  it.each([
    [{ remote: "fork/feat", remoteOnly: [{ hash, subject: "fix", author: "Mia" }] }, "fork/feat", [{ hash, subject: "fix", author: "Mia" }]],
    [{ remote: "origin/main" }, "origin/main", []],
    [{}, "the remote", []],
    [{ remote: "o/m", remoteOnly: "nope" }, "o/m", []],
    [{ remote: "o/m", remoteOnly: [null, 3, [], { subject: "no hash" }, { hash, subject: 5 }] }, "o/m", [{ hash, subject: "", author: "" }]],
  ])("%j offers %s with its listed commits", (data, remote, commits) => {
    expect(forcePushOfferFrom(data)).toEqual({ remote, commits });
  });
});

describe("force-push confirmation texts", () => {
  it.each([
    [0, "force-pushing makes fork/feat match your branch exactly."],
    [1, "force-pushing makes fork/feat match your branch exactly, which removes this commit from it:"],
    [3, "force-pushing makes fork/feat match your branch exactly, which removes these 3 commits from it:"],
  ])("with %i commits listed the intro ends %j", (n, ending) => {
    const text = forcePushIntro("fork/feat", n);
    expect(text.startsWith("fork/feat has commits your branch no longer has - a normal push can't work here")).toBe(true);
    expect(text.endsWith(ending)).toBe(true);
  });

  it("a listed commit shows its short hash, subject and author", () => {
    expect(remoteOnlyLine({ hash: "0123456789abcdef", subject: "colleague's fix", author: "Mia Mate" })).toBe(
      "0123456 colleague's fix (Mia Mate)",
    );
    expect(remoteOnlyLine({ hash: "0123456789abcdef", subject: "s", author: "" })).toBe("0123456 s");
  });

  it("lists ten commits one by one and counts the rest", () => {
    const commits = (n: number) =>
      Array.from({ length: n }, (_, i) => ({ hash: String(i).padStart(7, "0"), subject: `s${i}`, author: "" }));
    expect(remoteOnlyLines(commits(10))).toEqual({ lines: commits(10).map(remoteOnlyLine), more: "" });
    const many = remoteOnlyLines(commits(250));
    expect(many.lines).toEqual(commits(10).map(remoteOnlyLine));
    expect(many.more).toBe("and 240 more");
  });
});
