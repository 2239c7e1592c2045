// The commit tab: the changed files with a checkbox each (stage or unstage
// the whole file), the commit message and the commit button. App owns the
// list, the message and the busy flag.
import { RunningTime } from "../app/RunningTime";
import { AnimatePresence } from "framer-motion";
import { type CSSProperties, useState } from "react";
import type { FileStatus } from "../bridge/types";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import {
  canCommit,
  canDiscard,
  commitButtonLabel,
  discardMessage,
  isPartlyStaged,
  stagedCount,
  statusDotGlow,
  statusLabelColor,
} from "./stagingModel";
import { monospace } from "../frame/fonts";

export interface StagingPanelProps {
  files: FileStatus[];
  onToggle: (file: FileStatus) => void;
  onOpenFile: (file: FileStatus) => void;
  message: string;
  onMessageChange: (message: string) => void;
  onCommit: () => void;
  busy: boolean;
  // Throws the file's unstaged changes away (an untracked file is deleted),
  // after the user confirmed; rejects with the reason it could not.
  onDiscard?: (file: FileStatus) => Promise<void>;
}

const muted: CSSProperties = { fontSize: 11, color: "var(--text-muted)" };

export function StagingPanel({
  files,
  onToggle,
  onOpenFile,
  message,
  onMessageChange,
  onCommit,
  busy,
  onDiscard,
}: StagingPanelProps) {
  const [pendingDiscard, setPendingDiscard] = useState<FileStatus | null>(null);
  const [discarding, setDiscarding] = useState(false);
  const [discardError, setDiscardError] = useState<string | null>(null);
  const staged = stagedCount(files);
  const commitEnabled = canCommit(staged, message, busy);

  async function confirmDiscard() {
    if (!pendingDiscard || !onDiscard) return;
    const file = pendingDiscard;
    // The dialog closes before the discard runs, as every confirmation does.
    setPendingDiscard(null);
    setDiscarding(true);
    setDiscardError(null);
    try {
      await onDiscard(file);
    } catch (rejection) {
      setDiscardError(String(rejection));
    } finally {
      setDiscarding(false);
    }
  }

  return (
    <div style={{ padding: 20 }}>
      <div
        style={{
          fontSize: 11,
          textTransform: "uppercase",
          letterSpacing: 0.8,
          color: "var(--text-muted)",
          fontWeight: 600,
          marginBottom: 6,
        }}
      >
        staging area
      </div>
      <p style={{ margin: "0 0 16px", color: "var(--text-secondary)", fontSize: 13, lineHeight: 1.5 }}>
        checking a file stages all of it. git only commits what's staged, not everything that changed. click a row to
        see exactly what changed, and stage or discard it piece by piece.
      </p>

      {files.length === 0 ? (
        <div
          style={{
            color: "var(--text-muted)",
            textAlign: "center",
            padding: "24px 0",
            border: "1px dashed var(--border)",
            borderRadius: 10,
            marginBottom: 16,
          }}
        >
          no changed files, your working directory is clean.
        </div>
      ) : (
        <div
          role="list"
          aria-label="changed files"
          style={{ border: "1px solid var(--border)", borderRadius: 10, overflow: "hidden", marginBottom: 16 }}
        >
          {files.map((file, i) => {
            const color = statusLabelColor(file.statusLabel);
            return (
              <div
                key={file.path}
                role="listitem"
                data-path={file.path}
                onClick={() => onOpenFile(file)}
                style={{
                  display: "flex",
                  alignItems: "center",
                  gap: 10,
                  padding: "10px 12px",
                  cursor: "pointer",
                  borderTop: i === 0 ? undefined : "1px solid var(--border)",
                }}
              >
                <input
                  type="checkbox"
                  aria-label={`stage ${file.path}`}
                  checked={file.staged && !isPartlyStaged(file)}
                  ref={(box) => {
                    if (box) box.indeterminate = isPartlyStaged(file);
                  }}
                  disabled={busy}
                  onClick={(e) => e.stopPropagation()}
                  onChange={() => onToggle(file)}
                />
                <span
                  aria-hidden
                  style={{
                    width: 7,
                    height: 7,
                    borderRadius: "50%",
                    flexShrink: 0,
                    background: color,
                    boxShadow: statusDotGlow(color),
                  }}
                />
                <span
                  style={{
                    flex: 1,
                    minWidth: 0,
                    fontFamily: monospace,
                    fontSize: 13,
                    overflow: "hidden",
                    textOverflow: "ellipsis",
                    whiteSpace: "nowrap",
                  }}
                >
                  {file.path}
                </span>
                <span style={muted}>{file.statusLabel}</span>
                {onDiscard && canDiscard(file) && (
                  <button
                    type="button"
                    title="throw away this file's unstaged changes"
                    aria-label={`discard ${file.path}`}
                    disabled={busy || discarding}
                    onClick={(e) => {
                      e.stopPropagation();
                      setDiscardError(null);
                      setPendingDiscard(file);
                    }}
                    style={{
                      background: "none",
                      border: "1px solid var(--border)",
                      borderRadius: 6,
                      color: "var(--danger)",
                      fontSize: 11,
                      padding: "2px 7px",
                      cursor: busy || discarding ? "default" : "pointer",
                      opacity: busy || discarding ? 0.4 : 1,
                    }}
                  >
                    discard
                  </button>
                )}
                <span aria-hidden style={muted}>
                  ▸
                </span>
              </div>
            );
          })}
        </div>
      )}
      {discardError && (
        <div role="alert" style={{ color: "var(--danger)", fontSize: 12, margin: "-8px 0 12px" }}>
          {discardError}
        </div>
      )}

      <textarea
        rows={3}
        aria-label="commit message"
        placeholder="commit message"
        value={message}
        disabled={busy}
        onChange={(e) => onMessageChange(e.target.value)}
        style={{
          display: "block",
          width: "100%",
          boxSizing: "border-box",
          resize: "vertical",
          padding: 10,
          borderRadius: 8,
          border: "1px solid var(--border)",
          background: "var(--surface-1)",
          color: "var(--text-primary)",
          font: "inherit",
          fontSize: 13.5,
          marginBottom: 10,
        }}
      />
      <button
        type="button"
        disabled={!commitEnabled}
        onClick={onCommit}
        style={{
          padding: "9px 18px",
          borderRadius: 8,
          border: "none",
          background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))",
          color: "#fff",
          fontWeight: 600,
          fontSize: 13.5,
          boxShadow: "0 2px 10px color-mix(in srgb, var(--lane-1) 35%, transparent)",
          opacity: commitEnabled ? 1 : 0.4,
          cursor: commitEnabled ? "pointer" : "default",
          whiteSpace: "pre",
        }}
      >
        {commitButtonLabel(staged)}
        {busy && <RunningTime />}
      </button>

      <AnimatePresence>
        {pendingDiscard && (
          <ConfirmDialog
            key="discard"
            title="discard for good?"
            message={discardMessage(pendingDiscard.path)}
            confirmLabel="discard"
            onConfirm={() => void confirmDiscard()}
            onCancel={() => setPendingDiscard(null)}
          />
        )}
      </AnimatePresence>
    </div>
  );
}
