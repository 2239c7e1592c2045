// The two shell plugin commands the bridge wraps: the native folder picker and
// the desktop's handler for web links. Rejections reach the caller unchanged.

import { invoke } from "./invoke";

// What the native folder picker says: its title, and its accept button's text
// when the chooser's own ("Open") would not fit.
export interface FolderPickerTexts {
  title: string;
  acceptLabel?: string;
}

export const repositoryFolderPicker: FolderPickerTexts = { title: "Open a git repository" };
export const cloneDestinationPicker: FolderPickerTexts = {
  title: "Choose where to create the clone",
  acceptLabel: "Clone here",
};

// The chosen folder's path, or null when the user closed the picker.
export async function pickFolder(texts: FolderPickerTexts): Promise<string | null> {
  const chosen = await invoke<unknown>("plugin:dialog|open", {
    options: { directory: true, multiple: false, ...texts },
  });
  return typeof chosen === "string" ? chosen : null;
}

export const pickRepositoryFolder = () => pickFolder(repositoryFolderPicker);
export const pickCloneDestination = () => pickFolder(cloneDestinationPicker);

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
