import { describe, expect, it } from "vitest";
import { expandShortHashes, fullHashesIn, hashParts, shortenHashes } from "./hashText";

const a = "a".repeat(30) + "0123456789";
const b = "b".repeat(64);

describe("hash text", () => {
  it.each([
    [`git reset --hard ${a}`, `git reset --hard aaaaaaa`],
    [`git revert --no-edit ${a}..HEAD`, "git revert --no-edit aaaaaaa..HEAD"],
    [`moved main back to ${b}.`, "moved main back to bbbbbbb."],
    [`${a}${a}`, `${a}${a}`], // 80 digits are no hash
    [`x${a}`, `x${a}`],
    [a.toUpperCase(), a.toUpperCase()],
    ["abc1234 stays", "abc1234 stays"],
    ["", ""],
  ])("%s reads %s", (text, shown) => expect(shortenHashes(text)).toBe(shown));

  it("keeps each full hash beside its short form", () => {
    expect(hashParts(`to ${a}.`)).toEqual([{ text: "to " }, { text: "aaaaaaa", hash: a }, { text: "." }]);
    expect(hashParts("plain")).toEqual([{ text: "plain" }]);
  });

  it.each([
    ["git reset --hard aaaaaaa", [a, b], `git reset --hard ${a}`],
    ["bbbbbbb..aaaaaaa", [a, b], `${b}..${a}`],
    ["aaaaaaa", [a, "a".repeat(40)], "aaaaaaa"], // two hashes begin so: left short
    ["aaaaaaab", [a], "aaaaaaab"],
    ["cccccc1", [a], "cccccc1"],
  ])("copying %s gives the full hashes", (copied, hashes, full) => expect(expandShortHashes(copied, hashes)).toBe(full));

  it("collects the full hashes of several texts once each", () => {
    expect(fullHashesIn([`${a} ${b}`, `to ${a}`, "none"])).toEqual([a, b]);
  });
});
