import { useCallback, useEffect, useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import type { FileHunks } from "../bridge/types";
import { carrySelection, type LineSelection, selectAllLines, setPartLines, toggleLine } from "./hunkSelection";
import { changedLineIndices } from "./parseDiffLines";

export type LineAction = "stage" | "unstage" | "discard";
export type PendingDiscard = { kind: "whole" } | { kind: "hunk"; index: number };

interface View {
  fileHunks: FileHunks | null;
  selectedLines: LineSelection;
}

const emptyView: View = { fileHunks: null, selectedLines: new Map() };

const lineCommands = {
  stage: ipcApi.stageHunkLines,
  unstage: ipcApi.unstageHunkLines,
  discard: ipcApi.discardHunkLines,
} as const;

const fileCommands = {
  stage: ipcApi.stageFile,
  unstage: ipcApi.unstageFile,
  discard: ipcApi.discardFile,
} as const;

interface Options {
  repoPath: string;
  filePath: string;
  // Changes whenever the views were reloaded; the hunks are read again so
  // that checked lines always belong to the diff on screen.
  reloadKey: unknown;
  onChanged: () => void;
  onBack: () => void;
}

export function useHunkEditor({ repoPath, filePath, reloadKey, onChanged, onBack }: Options) {
  const [view, setView] = useState<View>(emptyView);
  const [busyHunk, setBusyHunk] = useState<number | null>(null);
  const [busyWholeFile, setBusyWholeFile] = useState<LineAction | null>(null);
  const [editorError, setEditorError] = useState<string | null>(null);
  const [pendingDiscard, setPendingDiscard] = useState<PendingDiscard | null>(null);
  const viewRef = useRef(view);
  viewRef.current = view;
  const callbacks = useRef({ onChanged, onBack });
  callbacks.current = { onChanged, onBack };
  // Only the latest read may land: an older answer would show another diff.
  const loadSeq = useRef(0);

  // `keepChecks`: parts that read as before keep the user's checks; otherwise
  // every changed line starts checked.
  const loadHunks = useCallback(
    async (keepChecks: boolean) => {
      const seq = ++loadSeq.current;
      try {
        const fileHunks = await ipcApi.fileHunks(repoPath, filePath);
        if (seq !== loadSeq.current) return;
        setView((prev) => ({
          fileHunks,
          selectedLines:
            keepChecks && prev.fileHunks
              ? carrySelection(prev.fileHunks.hunks, prev.selectedLines, fileHunks.hunks)
              : selectAllLines(fileHunks.hunks),
        }));
      } catch (e) {
        if (seq === loadSeq.current) setEditorError(String(e));
      }
    },
    [repoPath, filePath],
  );

  useEffect(() => {
    setView(emptyView);
    setEditorError(null);
    void loadHunks(false);
  }, [loadHunks]);

  const seenReloadKey = useRef(reloadKey);
  useEffect(() => {
    if (Object.is(seenReloadKey.current, reloadKey)) return;
    seenReloadKey.current = reloadKey;
    void loadHunks(true);
  }, [reloadKey, loadHunks]);

  const toggle = useCallback((part: number, row: number) => {
    setView((prev) => ({ ...prev, selectedLines: toggleLine(prev.selectedLines, part, row) }));
  }, []);

  // Empties a fully selected part, else checks all of its changed lines.
  const toggleAll = useCallback((part: number, fullySelected: boolean) => {
    setView((prev) => {
      const hunk = prev.fileHunks?.hunks[part];
      if (hunk === undefined) return prev;
      const rows = fullySelected ? new Set<number>() : changedLineIndices(hunk);
      return { ...prev, selectedLines: setPartLines(prev.selectedLines, part, rows) };
    });
  }, []);

  const applyToHunk = useCallback(
    async (part: number, action: LineAction) => {
      const { fileHunks, selectedLines } = viewRef.current;
      const rows = [...(selectedLines.get(part) ?? [])];
      const hunkText = fileHunks?.hunks[part];
      if (rows.length === 0 || hunkText === undefined) return;
      setBusyHunk(part);
      setEditorError(null);
      try {
        // The part as shown goes along: if the file changed since, nothing is applied.
        await lineCommands[action](repoPath, filePath, part, rows, hunkText);
        await loadHunks(false);
        callbacks.current.onChanged();
      } catch (e) {
        setEditorError(String(e));
        await loadHunks(true);
      } finally {
        setBusyHunk(null);
      }
    },
    [repoPath, filePath, loadHunks],
  );

  const applyToWholeFile = useCallback(
    async (action: LineAction) => {
      setBusyWholeFile(action);
      setEditorError(null);
      try {
        await fileCommands[action](repoPath, filePath);
        callbacks.current.onChanged();
        callbacks.current.onBack();
      } catch (e) {
        setEditorError(String(e));
      } finally {
        setBusyWholeFile(null);
      }
    },
    [repoPath, filePath],
  );

  const confirmDiscard = useCallback(() => {
    const pending = pendingDiscard;
    setPendingDiscard(null);
    if (!pending) return;
    if (pending.kind === "whole") void applyToWholeFile("discard");
    else void applyToHunk(pending.index, "discard");
  }, [pendingDiscard, applyToHunk, applyToWholeFile]);

  return {
    fileHunks: view.fileHunks,
    selectedLines: view.selectedLines,
    busyHunk,
    busyWholeFile,
    editorError,
    pendingDiscard,
    setPendingDiscard,
    toggle,
    toggleAll,
    applyToHunk,
    applyToWholeFile,
    confirmDiscard,
  };
}
