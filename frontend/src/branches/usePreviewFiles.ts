import { useCallback, useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import type { FileChange } from "../bridge/types";

export interface PreviewFiles {
  previewFiles: FileChange[] | null;
  previewFilesLoading: boolean;
  loadPreviewFiles: (repoPath: string, range: string) => void;
  setPreviewFiles: (files: FileChange[] | null) => void;
}

// The changed files of the range the open dialog previews. Loads may overlap
// when dialogs open and close quickly: only the newest one's answer lands.
// Clearing with setPreviewFiles(null) leaves a running load to land later.
export function usePreviewFiles(): PreviewFiles {
  const [previewFiles, setPreviewFiles] = useState<FileChange[] | null>(null);
  const [previewFilesLoading, setLoading] = useState(false);
  const newest = useRef(0);

  const loadPreviewFiles = useCallback((repoPath: string, range: string) => {
    const call = ++newest.current;
    setPreviewFiles(null);
    setLoading(true);
    ipcApi.diffNameStatus(repoPath, range).then(
      (files) => {
        if (call !== newest.current) return;
        setPreviewFiles(files);
        setLoading(false);
      },
      () => {
        if (call !== newest.current) return;
        setPreviewFiles([]);
        setLoading(false);
      },
    );
  }, []);

  return { previewFiles, previewFilesLoading, loadPreviewFiles, setPreviewFiles };
}
