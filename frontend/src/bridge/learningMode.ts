// The learning-mode setting lives in the page's local storage so it outlives
// a restart. Only the exact text "true" turns it on once something is stored.

export const learningModeStorageKey = "vostrel:learningMode";

export function loadLearningMode(): boolean {
  const stored = window.localStorage.getItem(learningModeStorageKey);
  if (stored === null) return true;
  return stored === "true";
}

export function saveLearningMode(on: boolean): void {
  window.localStorage.setItem(learningModeStorageKey, on ? "true" : "false");
}
