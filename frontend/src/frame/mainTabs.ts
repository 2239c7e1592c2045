export type MainTabKey = "graph" | "commit" | "branches" | "stash";

export interface MainTab {
  key: MainTabKey;
  label: string;
}

export const mainTabs: readonly MainTab[] = [
  { key: "graph", label: "graph" },
  { key: "commit", label: "commit" },
  { key: "branches", label: "branches" },
  { key: "stash", label: "stash" },
];
