import type { ComponentType } from "react";
import { PullIcon, PushIcon, StashIcon } from "./icons";

export type SidebarCommandKey = "pull" | "push" | "stash";
export type SidebarHoverKey = SidebarCommandKey | "commit";

export interface SidebarCommand {
  key: SidebarCommandKey;
  label: string;
  icon: ComponentType;
  hint: string;
  color: string;
}

// The three run commands, in display order.
export const SidebarCommands: readonly SidebarCommand[] = [
  {
    key: "pull",
    label: "pull",
    icon: PullIcon,
    hint: "downloads new commits from the remote and merges them into your branch.",
    color: "var(--lane-1)",
  },
  {
    key: "push",
    label: "push",
    icon: PushIcon,
    hint: "uploads your commits so the remote matches your branch.",
    color: "var(--lane-2)",
  },
  {
    key: "stash",
    label: "stash",
    icon: StashIcon,
    hint: "sets uncommitted changes aside so your working directory is clean.",
    color: "var(--lane-4)",
  },
];

export const commitCommandHint = "review what changed and save the ones you choose as a new point in history.";
export const commitCommandColor = "var(--lane-3)";

export interface EntryLook {
  running: boolean;
  active: boolean;
  dimmed: boolean;
}

// How a run entry looks for the busy key: only the entry whose key is busy
// runs; every other entry dims while anything is busy.
export function runEntryLook(key: SidebarCommandKey, busy: string | null): EntryLook {
  const running = busy === key;
  return { running, active: running, dimmed: busy !== null && !running };
}

// The commit entry is also drawn active while the commit tab is open, but
// spins only while a commit runs.
export function commitEntryLook(commitOpen: boolean, busy: string | null): EntryLook {
  const running = busy === "commit";
  return { running, active: commitOpen || running, dimmed: busy !== null && !running };
}
