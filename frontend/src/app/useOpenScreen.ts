import { useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { pickCloneDestination, pickRepositoryFolder } from "../bridge/shellPlugins";
import type { RepoInfo } from "../bridge/types";
import { initRemoteUrlOf, trimWhiteSpace, typedRepoPath } from "../repo/inputs";

const notARepositoryText = "that folder isn't a git repository.";

// The open screen's inputs, progress flags and actions. They live in App so
// the fields are as the user left them when "switch repo" brings the screen
// back.
export function useOpenScreen(enterRepo: (info: RepoInfo) => Promise<void>) {
  const [opening, setOpening] = useState(false);
  const [openError, setOpenError] = useState<string | null>(null);
  const [showManualInput, setShowManualInput] = useState(false);
  const [pathInput, setPathInput] = useState("");
  const [notGitFolderPath, setNotGitFolderPath] = useState<string | null>(null);
  const [initRemoteUrl, setInitRemoteUrl] = useState("");
  const [showCloneInput, setShowCloneInput] = useState(false);
  const [cloneUrl, setCloneUrl] = useState("");
  const [cloning, setCloning] = useState(false);

  // The latest opening, initialising or cloning. Leaving the repository ends
  // it too, so an abandoned attempt neither keeps the screen disabled nor
  // reports its late failure there.
  const attempt = useRef(0);
  function beginAttempt() {
    const id = ++attempt.current;
    return () => attempt.current === id;
  }

  async function openRepoAt(path: string) {
    const latest = beginAttempt();
    setOpenError(null);
    setNotGitFolderPath(null);
    setOpening(true);
    try {
      const info = await ipcApi.openRepo(path);
      if (latest()) await enterRepo(info);
    } catch (e) {
      if (!latest()) return;
      const text = String(e);
      if (text === notARepositoryText) setNotGitFolderPath(path);
      else setOpenError(text);
    } finally {
      if (latest()) setOpening(false);
    }
  }

  async function browseForRepo() {
    const folder = await pickRepositoryFolder();
    if (folder !== null) await openRepoAt(folder);
  }

  async function initRepoHere() {
    const path = notGitFolderPath;
    if (!path) return;
    const latest = beginAttempt();
    setOpening(true);
    setOpenError(null);
    try {
      const info = await ipcApi.initRepo(path, initRemoteUrlOf(initRemoteUrl));
      if (!latest()) return;
      setNotGitFolderPath(null);
      setInitRemoteUrl("");
      await enterRepo(info);
    } catch (e) {
      if (latest()) setOpenError(String(e));
    } finally {
      if (latest()) setOpening(false);
    }
  }

  async function cloneFromUrl() {
    const url = trimWhiteSpace(cloneUrl);
    if (url === "") return;
    const destination = await pickCloneDestination();
    if (destination === null) return;
    const latest = beginAttempt();
    setOpenError(null);
    setCloning(true);
    try {
      const info = await ipcApi.cloneRepo(url, destination);
      if (!latest()) return;
      setShowCloneInput(false);
      setCloneUrl("");
      await enterRepo(info);
    } catch (e) {
      if (latest()) setOpenError(String(e));
    } finally {
      if (latest()) setCloning(false);
    }
  }

  function abandonAttempt() {
    beginAttempt();
    setOpening(false);
    setCloning(false);
  }

  // What the open screen component is handed.
  const screenProps = {
    opening,
    openError,
    showManualInput,
    pathInput,
    onBrowse: browseForRepo,
    onToggleManualInput: () => setShowManualInput((v) => !v),
    onPathInputChange: setPathInput,
    // A blank field is never sent as a repository path.
    onManualOpen: () => {
      const path = typedRepoPath(pathInput);
      if (path !== null) void openRepoAt(path);
    },
    notGitFolderPath,
    initRemoteUrl,
    onInitRemoteUrlChange: setInitRemoteUrl,
    onInit: initRepoHere,
    onCancelInit: () => {
      setNotGitFolderPath(null);
      setInitRemoteUrl("");
    },
    showCloneInput,
    onToggleCloneInput: () => setShowCloneInput((v) => !v),
    cloneUrl,
    onCloneUrlChange: setCloneUrl,
    onClone: cloneFromUrl,
    cloning,
  };

  return { screenProps, abandonAttempt };
}
