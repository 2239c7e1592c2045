import { useCallback, useRef, useState } from "react";
import { checkForUpdate, downloadAndInstall, restartApp, type UpdateRecord } from "./updaterCommands";
import { meansUpToDate, rejectionText, upToDateFlashMs } from "./updaterTexts";

export interface Updater {
  update: UpdateRecord | null;
  dismissed: boolean;
  checking: boolean;
  installing: boolean;
  error: string | null;
  upToDateFlash: boolean;
  checkSilently: () => void;
  checkNow: () => Promise<void>;
  install: () => Promise<void>;
  dismiss: () => void;
  reopen: () => void;
}

// The self-update's state: the silent check at start, manual checks from the
// badge, and the download, installation and restart from the dialog.
export function useUpdater(): Updater {
  const [update, setUpdate] = useState<UpdateRecord | null>(null);
  const [dismissed, setDismissed] = useState(false);
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [upToDateFlash, setUpToDateFlash] = useState(false);
  // Refs guard against a second click before the re-render.
  const checkingRef = useRef(false);
  const installingRef = useRef(false);
  const updateRef = useRef<UpdateRecord | null>(null);

  const hold = useCallback((found: UpdateRecord) => {
    updateRef.current = found;
    setUpdate(found);
  }, []);

  const flash = useCallback(() => {
    setUpToDateFlash(true);
    setTimeout(() => setUpToDateFlash(false), upToDateFlashMs);
  }, []);

  const checkSilently = useCallback(() => {
    checkForUpdate().then(
      (found) => {
        if (found) hold(found);
      },
      () => {},
    );
  }, [hold]);

  const checkNow = useCallback(async () => {
    if (checkingRef.current) return;
    checkingRef.current = true;
    setChecking(true);
    setError(null);
    try {
      const found = await checkForUpdate();
      if (found) {
        hold(found);
        setDismissed(false);
      } else {
        flash();
      }
    } catch (reason) {
      const text = rejectionText(reason);
      if (meansUpToDate(text)) flash();
      else setError(text);
    } finally {
      checkingRef.current = false;
      setChecking(false);
    }
  }, [hold, flash]);

  const install = useCallback(async () => {
    const held = updateRef.current;
    if (!held || installingRef.current) return;
    installingRef.current = true;
    setInstalling(true);
    setError(null);
    try {
      await downloadAndInstall(held);
      await restartApp();
    } catch (reason) {
      setError(rejectionText(reason));
      installingRef.current = false;
      setInstalling(false);
    }
  }, []);

  const dismiss = useCallback(() => setDismissed(true), []);
  const reopen = useCallback(() => setDismissed(false), []);

  return { update, dismissed, checking, installing, error, upToDateFlash, checkSilently, checkNow, install, dismiss, reopen };
}
