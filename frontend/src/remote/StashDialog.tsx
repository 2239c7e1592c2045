import { useState } from "react";
import type { FileStatus } from "../bridge/types";
import { DialogShell } from "../frame/DialogShell";
import { allSelected, followFileList, noStashSelection, stashRequest, toggledSelection } from "./stashSelection";
import { stashConfirmLabel, stashCounterText } from "./stashTexts";
import { monospace } from "../frame/fonts";

export interface StashDialogProps {
  files: FileStatus[];
  busy: boolean;
  onCancel: () => void;
  onConfirm: (label: string, paths: string[] | null, includeUntracked: boolean) => void;
}

// Asks for an optional label and which changed files go into the new entry.
// The list follows the file list while the dialog is open: what it shows
// checked is what gets stashed.
export function StashDialog({ files, busy, onCancel, onConfirm }: StashDialogProps) {
  const [label, setLabel] = useState("");
  const paths = files.map((f) => f.path);
  const [choice, setChoice] = useState(() => followFileList(noStashSelection, paths));
  const current = followFileList(choice, paths);
  if (current !== choice) setChoice(current);
  const selected = current.selected;
  const everything = allSelected(selected, files.length);
  const canConfirm = !busy && selected.length > 0;
  const choose = (next: string[]) => setChoice({ selected: next, listed: current.listed });

  function submit() {
    if (!canConfirm) return;
    const request = stashRequest(selected, files);
    onConfirm(label, request.paths, request.includeUntracked);
  }

  const button = { padding: "8px 16px", borderRadius: 8, fontSize: 13 };
  return (
    <DialogShell title="set changes aside" width={460} onDismiss={onCancel} busy={busy}>
        <p style={{ margin: "0 0 14px", fontSize: 13.5, lineHeight: 1.55, color: "var(--text-secondary)" }}>
          give it a label so you can tell your stashes apart later, and pick which changed files go in - anything left
          unchecked stays right where it is.
        </p>
        <input
          aria-label="stash label"
          value={label}
          disabled={busy}
          placeholder={'label this stash (optional), e.g. "wip: refactor auth"'}
          onChange={(e) => setLabel(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") submit();
          }}
          style={{
            width: "100%",
            boxSizing: "border-box",
            padding: "9px 11px",
            borderRadius: 8,
            border: "1px solid var(--border)",
            background: "var(--surface-0)",
            color: "var(--text-primary)",
            fontSize: 13,
            marginBottom: 14,
          }}
        />
        <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", marginBottom: 6 }}>
          <span
            style={{
              fontSize: 11,
              textTransform: "uppercase",
              letterSpacing: 0.7,
              color: "var(--text-muted)",
              fontWeight: 600,
            }}
          >
            {stashCounterText(selected.length, files.length)}
          </span>
          <button
            type="button"
            disabled={busy}
            onClick={() => choose(everything ? [] : paths)}
            style={{
              border: "none",
              background: "none",
              padding: 0,
              textDecoration: "underline",
              color: "var(--lane-1)",
              fontSize: 11,
              cursor: busy ? "default" : "pointer",
            }}
          >
            {everything ? "deselect all" : "select all"}
          </button>
        </div>
        <div
          style={{
            maxHeight: 200,
            overflowY: "auto",
            borderRadius: 8,
            border: "1px solid var(--border)",
            background: "var(--surface-0)",
            marginBottom: 18,
          }}
        >
          {files.length === 0 ? (
            <div style={{ padding: "16px 12px", textAlign: "center", color: "var(--text-muted)", fontSize: 12.5 }}>
              nothing changed right now.
            </div>
          ) : (
            files.map((f) => (
              <label
                key={f.path}
                style={{
                  display: "flex",
                  alignItems: "center",
                  gap: 8,
                  padding: "6px 10px",
                  cursor: busy ? "default" : "pointer",
                }}
              >
                <input
                  type="checkbox"
                  checked={selected.includes(f.path)}
                  disabled={busy}
                  onChange={() => choose(toggledSelection(selected, f.path))}
                />
                <span
                  title={f.path}
                  style={{
                    flex: 1,
                    minWidth: 0,
                    fontFamily: monospace,
                    fontSize: 12.5,
                    whiteSpace: "nowrap",
                    overflow: "hidden",
                    textOverflow: "ellipsis",
                  }}
                >
                  {f.path}
                </span>
                <span style={{ fontSize: 10.5, color: "var(--text-muted)" }}>{f.statusLabel}</span>
              </label>
            ))
          )}
        </div>
        <div style={{ display: "flex", gap: 8, justifyContent: "flex-end" }}>
          <button
            type="button"
            disabled={busy}
            onClick={onCancel}
            style={{ ...button, border: "1px solid var(--border)", background: "none", color: "var(--text-secondary)" }}
          >
            cancel
          </button>
          <button
            type="button"
            disabled={!canConfirm}
            onClick={submit}
            style={{
              ...button,
              border: "none",
              fontWeight: 600,
              color: "#fff",
              background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))",
              opacity: canConfirm ? 1 : 0.5,
              cursor: canConfirm ? "pointer" : "default",
            }}
          >
            {stashConfirmLabel(selected.length, busy)}
          </button>
        </div>
    </DialogShell>
  );
}
