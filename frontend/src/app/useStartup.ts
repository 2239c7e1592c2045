import { useEffect, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import type { GitAvailability } from "../bridge/types";
import { loadLearningMode, saveLearningMode } from "../bridge/learningMode";
import { retiredStorageKeys } from "./constants";

let earlyGitCheck: Promise<GitAvailability> | null = null;

// Asks for git before the first render, so the answer travels while the page
// builds itself; the first check of the mounted page takes it over.
export function startGitCheckEarly(): void {
  earlyGitCheck = ipcApi.checkGitAvailable();
}

// The start-up checks and the stored learning mode. `gitAvailable` is null
// while git is being checked.
export function useStartup() {
  const [gitAvailable, setGitAvailable] = useState<boolean | null>(null);
  const [learningMode, setLearningMode] = useState(loadLearningMode);

  function checkGit() {
    setGitAvailable(null);
    const asking = earlyGitCheck ?? ipcApi.checkGitAvailable();
    earlyGitCheck = null;
    asking.then(
      (answer) => setGitAvailable(answer.available === true),
      () => setGitAvailable(false),
    );
  }

  useEffect(() => {
    checkGit();
    for (const key of retiredStorageKeys) window.localStorage.removeItem(key);
  }, []);

  // Written after the first render and after every change.
  useEffect(() => {
    saveLearningMode(learningMode);
  }, [learningMode]);

  return { gitAvailable, retryGitCheck: checkGit, learningMode, setLearningMode };
}
