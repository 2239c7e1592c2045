import { AnimatePresence } from "framer-motion";
import { useCallback } from "react";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import { actionButtonStyle } from "./editorButtons";
import {
  discardLinesMessage,
  discardWholeMessage,
  noHunksText,
  stagedNote,
  unstagedNote,
  wholeFileText,
} from "./hunkEditorTexts";
import { HunkPartList } from "./HunkPartList";
import { changedLineIndices } from "./parseDiffLines";
import { type LineAction, useHunkEditor } from "./useHunkEditor";
import { monospace } from "../frame/fonts";
import type { FileHunks } from "../bridge/types";

interface HunkLineEditorProps {
  repoPath: string;
  filePath: string;
  onBack: () => void;
  onChanged: () => void;
  // Any value that changes whenever the views reload (App passes its status
  // list, a new array on every reload): the hunks are read again.
  reloadKey?: unknown;
}

export function HunkLineEditor({ repoPath, filePath, onBack, onChanged, reloadKey }: HunkLineEditorProps) {
  const editor = useHunkEditor({ repoPath, filePath, reloadKey, onChanged, onBack });
  const { fileHunks, selectedLines, busyHunk, busyWholeFile, editorError, pendingDiscard } = editor;

  const stage = useCallback((part: number) => void editor.applyToHunk(part, "stage"), [editor.applyToHunk]);
  const unstage = useCallback((part: number) => void editor.applyToHunk(part, "unstage"), [editor.applyToHunk]);
  const requestDiscard = useCallback(
    (part: number) => editor.setPendingDiscard({ kind: "hunk", index: part }),
    [editor.setPendingDiscard],
  );

  return (
    <div style={{ padding: 20 }}>
      <button
        type="button"
        onClick={onBack}
        style={{
          display: "flex",
          alignItems: "center",
          gap: 6,
          background: "none",
          border: "none",
          padding: 0,
          color: "var(--text-muted)",
          fontSize: 12.5,
          cursor: "pointer",
          marginBottom: 14,
        }}
      >
        <svg width={13} height={13} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2.5}
          strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
          <path d="M15 18l-6-6 6-6" />
        </svg>
        back to changed files
      </button>
      <div
        style={{
          fontSize: 11,
          textTransform: "uppercase",
          letterSpacing: 0.8,
          color: "var(--text-muted)",
          fontWeight: 600,
          marginBottom: 4,
        }}
      >
        editing changes in
      </div>
      <div style={{ fontFamily: monospace, fontSize: 14, fontWeight: 600, marginBottom: 4 }}>{filePath}</div>
      <div style={{ fontSize: 12, color: "var(--text-muted)", marginBottom: 16 }}>
        {fileHunks?.staged ? stagedNote : unstagedNote}
      </div>
      {editorError !== null && (
        <div
          role="alert"
          style={{
            color: "var(--danger)",
            fontSize: 12.5,
            background: "color-mix(in srgb, var(--danger) 12%, transparent)",
            border: "1px solid color-mix(in srgb, var(--danger) 35%, transparent)",
            borderRadius: 8,
            padding: "10px 12px",
            marginBottom: 14,
          }}
        >
          {editorError}
        </div>
      )}
      {fileHunks === null ? (
        <div style={{ color: "var(--text-muted)", fontSize: 13 }}>loading…</div>
      ) : fileHunks.wholeFileOnly ? (
        <WholeFileBox
          staged={fileHunks.staged}
          submodule={fileHunks.submodule}
          busy={busyWholeFile}
          onRun={(action) => void editor.applyToWholeFile(action)}
          onRequestDiscard={() => editor.setPendingDiscard({ kind: "whole" })}
        />
      ) : fileHunks.hunks.length === 0 ? (
        <div
          style={{
            color: "var(--text-muted)",
            fontSize: 13,
            padding: "24px 0",
            textAlign: "center",
            border: "1px dashed var(--border)",
            borderRadius: 10,
          }}
        >
          {noHunksText(fileHunks.staged)}
        </div>
      ) : (
        <HunkPartList
          hunks={fileHunks.hunks}
          staged={fileHunks.staged}
          selectedLines={selectedLines}
          busyHunk={busyHunk}
          onToggle={editor.toggle}
          onToggleAll={editor.toggleAll}
          onStage={stage}
          onUnstage={unstage}
          onRequestDiscard={requestDiscard}
        />
      )}
      <AnimatePresence>
        {pendingDiscard !== null && fileHunks !== null && (
          <ConfirmDialog
            key="discard"
            title="discard for good?"
            confirmLabel="discard"
            message={discardMessage(pendingDiscard, fileHunks, selectedLines, filePath)}
            busy={pendingDiscard.kind === "whole" ? busyWholeFile === "discard" : busyHunk === pendingDiscard.index}
            onCancel={() => editor.setPendingDiscard(null)}
            onConfirm={editor.confirmDiscard}
          />
        )}
      </AnimatePresence>
    </div>
  );
}

function discardMessage(
  pending: NonNullable<ReturnType<typeof useHunkEditor>["pendingDiscard"]>,
  fileHunks: FileHunks,
  selectedLines: ReturnType<typeof useHunkEditor>["selectedLines"],
  filePath: string,
): string {
  if (pending.kind === "whole") return discardWholeMessage(filePath, fileHunks.submodule);
  const changed = changedLineIndices(fileHunks.hunks[pending.index] ?? "").size;
  return discardLinesMessage(selectedLines.get(pending.index)?.size ?? 0, changed, filePath);
}

interface WholeFileBoxProps {
  staged: boolean;
  submodule: boolean;
  busy: LineAction | null;
  onRun: (action: LineAction) => void;
  onRequestDiscard: () => void;
}

// A file without parts (binary, a mode change or a submodule): only whole-file actions.
function WholeFileBox({ staged, submodule, busy, onRun, onRequestDiscard }: WholeFileBoxProps) {
  const button = (action: LineAction, text: string, kind: "go" | "discard", onClick: () => void) => (
    <button
      type="button"
      disabled={busy !== null}
      onClick={onClick}
      style={actionButtonStyle(kind, "file", busy !== null, busy !== null && busy !== action)}
    >
      {busy === action ? "…" : text}
    </button>
  );
  return (
    <div style={{ textAlign: "center", padding: 20, border: "1px dashed var(--border)", borderRadius: 10 }}>
      <div style={{ color: "var(--text-secondary)", fontSize: 13, lineHeight: 1.5, marginBottom: 14 }}>
        {wholeFileText(staged, submodule)}
      </div>
      <div style={{ display: "flex", justifyContent: "center", gap: 8 }}>
        {staged ? (
          button("unstage", "unstage whole file", "go", () => onRun("unstage"))
        ) : (
          <>
            {button("discard", "discard whole file", "discard", onRequestDiscard)}
            {button("stage", "stage whole file", "go", () => onRun("stage"))}
          </>
        )}
      </div>
    </div>
  );
}
