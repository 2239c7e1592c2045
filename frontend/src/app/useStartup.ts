import { useEffect, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { loadLearningMode, saveLearningMode } from "../bridge/learningMode";
import { retiredStorageKeys } from "./constants";

// The start-up checks and the stored learning mode. `gitAvailable` is null
// while git is being checked.
export function useStartup() {
  const [gitAvailable, setGitAvailable] = useState<boolean | null>(null);
  const [learningMode, setLearningMode] = useState(loadLearningMode);

  function checkGit() {
    setGitAvailable(null);
    ipcApi.checkGitAvailable().then(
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
