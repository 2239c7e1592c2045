import { useState } from "react";

// The open screen's inputs and progress flags. They live in App so they are
// kept as they were when the user comes back with "switch repo".
export function useOpenScreenState() {
  const [opening, setOpening] = useState(false);
  const [openError, setOpenError] = useState<string | null>(null);
  const [showManualInput, setShowManualInput] = useState(false);
  const [pathInput, setPathInput] = useState("");
  const [notGitFolderPath, setNotGitFolderPath] = useState<string | null>(null);
  const [initRemoteUrl, setInitRemoteUrl] = useState("");
  const [showCloneInput, setShowCloneInput] = useState(false);
  const [cloneUrl, setCloneUrl] = useState("");
  const [cloning, setCloning] = useState(false);
  return {
    opening,
    setOpening,
    openError,
    setOpenError,
    showManualInput,
    setShowManualInput,
    pathInput,
    setPathInput,
    notGitFolderPath,
    setNotGitFolderPath,
    initRemoteUrl,
    setInitRemoteUrl,
    showCloneInput,
    setShowCloneInput,
    cloneUrl,
    setCloneUrl,
    cloning,
    setCloning,
  };
}

export type OpenScreenState = ReturnType<typeof useOpenScreenState>;
