import type { MainTabKey } from "../frame/mainTabs";

export interface TourStepTab {
  tab?: MainTabKey;
}

// Where a tour step leads: null for a negative index (ignored); otherwise the
// step index and the tab to show, if that step names one. An index equal to
// the number of steps is the tour's closing card.
export function tourStepTarget(
  index: number,
  steps: readonly TourStepTab[],
): { step: number; tab: MainTabKey | null } | null {
  if (index < 0) return null;
  const tab = index < steps.length ? (steps[index].tab ?? null) : null;
  return { step: index, tab };
}
