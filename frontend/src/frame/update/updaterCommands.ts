// The shell commands of the self-update and the version badge.

import { invoke } from "../../bridge/invoke";

// A newer release found by the shell's updater; `rid` is the shell's handle.
export interface UpdateRecord {
  rid: number;
  version: string;
  currentVersion: string;
  body?: string | null;
  date?: string | null;
}

export function checkForUpdate(): Promise<UpdateRecord | null> {
  return invoke<UpdateRecord | null>("plugin:updater|check", {});
}

export function downloadAndInstall(update: UpdateRecord): Promise<void> {
  return invoke<void>("plugin:updater|download_and_install", { rid: update.rid });
}

export function restartApp(): Promise<void> {
  return invoke<void>("plugin:process|restart");
}

export function appVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}
