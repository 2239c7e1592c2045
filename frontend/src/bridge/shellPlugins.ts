// The two shell plugin commands the bridge wraps: the native folder picker and
// the desktop's handler for web links. Rejections reach the caller unchanged.

import { invoke } from "./invoke";

export const repositoryFolderPickerTitle = "Open a git repository";

// The chosen folder's path, or null when the user closed the picker.
export async function pickRepositoryFolder(): Promise<string | null> {
  const chosen = await invoke<unknown>("plugin:dialog|open", {
    options: { directory: true, multiple: false, title: repositoryFolderPickerTitle },
  });
  return typeof chosen === "string" ? chosen : null;
}

export async function openExternalUrl(url: string): Promise<void> {
  await invoke("plugin:opener|open_url", { url });
}

// The shell's path joining, as the opener expects a whole path.
export async function joinPath(...paths: string[]): Promise<string> {
  return invoke<string>("plugin:path|join", { paths });
}

// Opens a file or folder with the desktop's default application.
export async function openPath(path: string): Promise<void> {
  await invoke("plugin:opener|open_path", { path });
}

// The page has let go of a large amount of data: the window asks the engine
// to hand back what is unused once things have settled. A hint only, so a
// refusal is nobody's concern.
export function releaseMemory(): void {
  invoke("plugin:memory|release").catch(() => {});
}
