import { beforeEach, describe, expect, it } from "vitest";
import { learningModeStorageKey, loadLearningMode, saveLearningMode } from "./learningMode";

describe("learning-mode storage", () => {
  beforeEach(() => window.localStorage.clear());

  it.each([
    ["nothing stored", null, true],
    ['"true"', "true", true],
    ['"false"', "false", false],
    ['"TRUE"', "TRUE", false],
    ['"yes"', "yes", false],
    ["an empty text", "", false],
  ])("reads %s", (_n, stored, expected) => {
    if (stored !== null) window.localStorage.setItem(learningModeStorageKey, stored);
    expect(loadLearningMode()).toBe(expected);
  });

  it.each([
    [true, "true"],
    [false, "false"],
  ])("stores %s as %s under its key", (on, text) => {
    saveLearningMode(on);
    expect(window.localStorage.getItem("vostrel:learningMode")).toBe(text);
    expect(loadLearningMode()).toBe(on);
  });
});
