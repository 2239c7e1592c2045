import { useCallback, useEffect, useRef, useState } from "react";
import type { OperationHookContext } from "../app/operations";
import { ipcApi } from "../bridge/ipcApi";
import type { CommandResult, RepoInfo } from "../bridge/types";
import { onDialogOpened } from "../frame/dialogOpening";
import { newestStashHash, runPushUndo, runUndo } from "./runUndo";
import {
  addUndoEntry,
  leftOutNotice,
  movesBranch,
  newUndoEntryId,
  readUndoAction,
  refusedUndo,
  saveFailedNotice,
  stashUndoRefusal,
  toStoredUndoEntry,
  undoGuardRefusal,
  usableUndoEntries,
  withBranch,
  withoutUndoEntry,
  withUndone,
  type UndoAction,
  type UndoEntry,
} from "./undoModel";

type UndoHistoryContext = Pick<OperationHookContext, "repo" | "setBusy" | "applyResult" | "refresh" | "pulseHead">;

// The undo history of the open repository: loaded whenever its path changes,
// saved after every change, and the undo of one entry.
export function useUndoHistory(ctx: UndoHistoryContext) {
  const [undoHistory, setUndoHistoryState] = useState<UndoEntry[]>([]);
  const [undoConfirmingId, setUndoConfirmingId] = useState<string | null>(null);
  const [undoHistoryOpen, setUndoHistoryOpen] = useState(false);
  // One line about the history itself: entries left out, or a failed save.
  const [undoNotice, setUndoNotice] = useState<string | null>(null);
  const undoHistoryRef = useRef<HTMLDivElement>(null);
  // The list as last set, for changes that follow each other before a render.
  const listRef = useRef<UndoEntry[]>([]);
  const ctxRef = useRef(ctx);
  ctxRef.current = ctx;
  const loadSeq = useRef(0);
  // Saves go out one after another, so an older list never lands last.
  const saveChain = useRef<Promise<void>>(Promise.resolve());

  const setList = useCallback((next: UndoEntry[]) => {
    listRef.current = next;
    setUndoHistoryState(next);
  }, []);

  const save = useCallback((repoPath: string, list: UndoEntry[]) => {
    const stored = list.map(toStoredUndoEntry);
    const seq = loadSeq.current;
    saveChain.current = saveChain.current
      .then(() => ipcApi.saveUndoHistory(repoPath, stored))
      .catch((error: unknown) => {
        // Shown, since what is not saved is gone when the program closes.
        if (seq === loadSeq.current) setUndoNotice(saveFailedNotice(error));
      });
  }, []);

  const repoPath = ctx.repo?.path ?? null;
  useEffect(() => {
    if (repoPath === null) return;
    const seq = ++loadSeq.current;
    setList([]);
    setUndoNotice(null);
    ipcApi.loadUndoHistory(repoPath).then(
      (stored) => {
        if (seq !== loadSeq.current) return; // another repository is open by now
        // Entries this program cannot undo never reach the list (nor the
        // next save); entries recorded while the load ran stay in front.
        const { entries, leftOut } = usableUndoEntries(stored);
        setList([...listRef.current, ...entries]);
        if (leftOut > 0) setUndoNotice(leftOutNotice(leftOut));
      },
      () => {
        if (seq === loadSeq.current) setList([...listRef.current]);
      },
    );
  }, [repoPath, setList]);

  const recordUndo = useCallback(
    (action: UndoAction | null, ranIn?: RepoInfo) => {
      const current = ctxRef.current.repo;
      const elsewhere = ranIn !== undefined && ranIn.path !== current?.path;
      const repo = elsewhere ? ranIn : current;
      if (!action || !repo) return;
      const entry: UndoEntry = {
        id: newUndoEntryId(),
        action: withBranch(action, repo.currentBranch),
        timestampMs: Date.now(),
      };
      if (elsewhere) {
        // A long operation ended after the window moved on to another
        // repository: its entry joins the history of the one it changed.
        saveChain.current = saveChain.current
          .then(async () => {
            const { entries } = usableUndoEntries(await ipcApi.loadUndoHistory(repo.path));
            await ipcApi.saveUndoHistory(repo.path, addUndoEntry(entries, entry).map(toStoredUndoEntry));
          })
          .catch((error: unknown) => setUndoNotice(saveFailedNotice(error)));
        return;
      }
      const next = addUndoEntry(listRef.current, entry);
      setList(next);
      save(repo.path, next);
    },
    [save, setList],
  );

  const removeUndoEntry = useCallback(
    (id: string) => {
      const next = withoutUndoEntry(listRef.current, id);
      setList(next);
      const repo = ctxRef.current.repo;
      if (repo) save(repo.path, next);
    },
    [save, setList],
  );

  const handleUndo = useCallback(
    async (id: string) => {
      const c = ctxRef.current;
      const repo = c.repo;
      const entry = listRef.current.find((e) => e.id === id);
      if (!repo || !entry) return;
      c.setBusy("undo");
      try {
        const action = readUndoAction(entry.action);
        let result: CommandResult;
        let dropEntry = false;
        if (!action) {
          // Nothing this program recorded: it can never be undone, so it goes.
          result = refusedUndo("vostrel doesn't know how to undo this entry, so it was left alone and removed.");
          dropEntry = true;
        } else {
          const refusal = movesBranch(action)
            ? undoGuardRefusal(action, await ipcApi.headState(repo.path))
            : action.kind === "stash"
              ? stashUndoRefusal(action, await newestStashHash(repo.path))
              : null;
          if (refusal) {
            result = refusedUndo(refusal);
            dropEntry = action.kind === "stash";
          } else if (action.kind === "push") {
            removeUndoEntry(id);
            result = await runPushUndo(repo.path, action);
          } else {
            result = await runUndo(repo.path, action);
          }
        }
        // The explanation names the operation taken back, which need not be the last one.
        const details = c.applyResult("undo", action ? withUndone(result, action) : result);
        if (!details.isError || dropEntry) removeUndoEntry(id);
        const graph = await c.refresh(repo.path);
        if (!details.isError) c.pulseHead(graph);
      } finally {
        c.setBusy(null);
      }
    },
    [removeUndoEntry],
  );

  // A press outside the undo controls closes the list.
  useEffect(() => {
    if (!undoHistoryOpen) return;
    const onPress = (event: MouseEvent) => {
      const box = undoHistoryRef.current;
      if (box && event.target instanceof Node && box.contains(event.target)) return;
      setUndoHistoryOpen(false);
    };
    document.addEventListener("mousedown", onPress);
    // A dialog opening on top closes it too.
    const stopListening = onDialogOpened(() => setUndoHistoryOpen(false));
    return () => {
      document.removeEventListener("mousedown", onPress);
      stopListening();
    };
  }, [undoHistoryOpen]);

  return {
    undoHistory,
    lastUndo: undoHistory[0] ?? null,
    undoConfirmingId,
    setUndoConfirmingId,
    undoConfirming: undoHistory.find((e) => e.id === undoConfirmingId) ?? null,
    undoHistoryOpen,
    setUndoHistoryOpen,
    undoHistoryRef,
    undoNotice,
    dismissUndoNotice: () => setUndoNotice(null),
    recordUndo,
    handleUndo,
  };
}

export type UndoHistory = ReturnType<typeof useUndoHistory>;
