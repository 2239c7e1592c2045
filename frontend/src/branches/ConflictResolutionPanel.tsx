import { type CSSProperties, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { joinPath, openPath } from "../bridge/shellPlugins";
import { rebaseProgressText } from "../explain";
import { DialogShell } from "../frame/DialogShell";
import { ConflictMarkerDemo } from "./ConflictMarkerDemo";
import { conflictSentence, conflictTitle, pausedSentence, pausedTitle, stoppedAdvice } from "./conflictModel";
import type { PausedOperation } from "../app/operations";
import { useConflictPolling } from "./useConflictPolling";
import { monospace } from "../frame/fonts";

export interface ConflictResolutionPanelProps {
  repoPath: string;
  kind: PausedOperation["kind"];
  target: string;
  // git's message when it stopped for something other than a conflict
  stoppedBy?: string;
  // found paused in the repository rather than stopped here
  found?: boolean;
  onContinue: () => void | Promise<void>;
  onAbort: () => void | Promise<void>;
  busy: boolean;
}

const errorText = (e: unknown) => (e instanceof Error ? e.message : String(e));
const gradient = "linear-gradient(135deg, var(--lane-3), var(--lane-1))";
const smallButton: CSSProperties = { padding: "4px 10px", borderRadius: 6, fontSize: 12, cursor: "pointer" };

// The modal shown while git holds a merge, rebase or revert paused: the files
// still unmerged, how to fix them, and the way out; or, when no file is in
// conflict, what stopped git. It has no close button: only continue or abort
// end it.
export function ConflictResolutionPanel(props: ConflictResolutionPanelProps) {
  const { repoPath, kind, target, stoppedBy, found, onContinue, onAbort, busy } = props;
  const { files, progress, polled, everListed } = useConflictPolling(repoPath, kind);
  // Stopped by something other than a conflict (or found with none in it):
  // the conflict texts would be false, so the panel says what it knows instead.
  const noConflict = polled && files.length === 0 && (stoppedBy !== undefined || (found === true && !everListed));
  const [error, setError] = useState<string | null>(null);
  const [flagged, setFlagged] = useState<ReadonlySet<string>>(new Set());
  const [staging, setStaging] = useState<string | null>(null);

  const unflag = (path: string) =>
    setFlagged((old) => {
      const next = new Set(old);
      next.delete(path);
      return next;
    });

  async function open(path: string) {
    setError(null);
    try {
      // Conflicted paths are relative to the top of the working tree, which
      // is not the opened folder when a subfolder was opened.
      await openPath(await joinPath(await ipcApi.workingTreeTop(repoPath), path));
    } catch (e) {
      setError(`couldn't open ${path}: ${errorText(e)}`);
    }
  }

  async function markResolved(path: string, skipCheck: boolean) {
    setError(null);
    if (!skipCheck) {
      const stillMarked = await ipcApi.hasConflictMarkers(repoPath, path).catch(() => false);
      if (stillMarked) {
        setFlagged((old) => new Set(old).add(path));
        return;
      }
    }
    unflag(path);
    setStaging(path);
    try {
      await ipcApi.stageFile(repoPath, path);
    } catch (e) {
      setError(`couldn't mark ${path} as resolved: ${errorText(e)}`);
    } finally {
      setStaging(null);
    }
  }

  const canContinue = !busy && files.length === 0;
  return (
    <DialogShell
      title={noConflict ? pausedTitle(kind) : conflictTitle(kind)}
      width={520}
      busy={busy}
      backdropTestId="conflict-backdrop"
      cardStyle={{ maxHeight: "88vh", overflowY: "auto" }}
    >
      <p style={{ margin: "0 0 14px", fontSize: 13.5, color: "var(--text-secondary)", lineHeight: 1.55 }}>
        {noConflict ? pausedSentence(kind, target, stoppedBy) : conflictSentence(kind, target)}
      </p>
      {noConflict && stoppedBy && (
        <>
          <pre
            data-testid="paused-reason"
            style={{
              margin: "0 0 10px",
              padding: "8px 10px",
              maxHeight: 140,
              overflow: "auto",
              borderRadius: 6,
              background: "var(--surface-0)",
              fontFamily: monospace,
              fontSize: 11.5,
              whiteSpace: "pre-wrap",
            }}
          >
            {stoppedBy}
          </pre>
          <p style={{ margin: "0 0 14px", fontSize: 13, color: "var(--text-secondary)" }}>{stoppedAdvice}</p>
        </>
      )}

      {!noConflict && (
        <div style={{ background: "var(--surface-0)", borderRadius: 8, padding: "10px 14px", marginBottom: 14 }}>
          <div style={{ fontSize: 11, textTransform: "uppercase", color: "var(--text-muted)", marginBottom: 6 }}>
            how to fix each file
          </div>
          <ol style={{ margin: 0, paddingLeft: 18, fontSize: 12.5, lineHeight: 1.6 }}>
            <li>
              click <b>open</b> next to a file below. it opens in your editor.
            </li>
            <li>
              inside, look for blocks that look like this: git left them right in the file to show you both versions.
              watch what each choice would leave behind:
            </li>
          </ol>
          <div style={{ margin: "8px 0" }}>
            <ConflictMarkerDemo target={target} kind={kind} />
          </div>
          <ol start={3} style={{ margin: 0, paddingLeft: 18, fontSize: 12.5, lineHeight: 1.6 }}>
            <li>
              in the real file, delete whichever version you don't want, <b>and delete all three marker lines too</b>,
              only your final, clean text should be left.
            </li>
            <li>save the file, come back here, and click "mark as resolved" next to it.</li>
            <li>once every file below is resolved, "continue" lights up.</li>
          </ol>
        </div>
      )}

      {error && (
        <div
          role="alert"
          style={{
            fontSize: 12,
            color: "var(--danger)",
            background: "color-mix(in srgb, var(--danger) 10%, transparent)",
            borderRadius: 6,
            padding: "6px 10px",
            marginBottom: 10,
          }}
        >
          {error}
        </div>
      )}
      {kind === "rebase" && progress && (
        <div
          data-testid="rebase-progress"
          style={{
            display: "inline-block",
            background: "var(--surface-2)",
            borderRadius: 999,
            padding: "3px 10px",
            fontSize: 12.5,
            marginBottom: 10,
          }}
        >
          {rebaseProgressText(progress.current, progress.total)}
        </div>
      )}

      <div data-testid="conflict-files" style={{ maxHeight: 140, overflowY: "auto", marginBottom: 16 }}>
        {noConflict ? null : files.length === 0 ? (
          <div style={{ display: "flex", alignItems: "center", gap: 6, color: "var(--lane-3)", fontSize: 12.5 }}>
            <svg width="14" height="14" viewBox="0 0 16 16" aria-hidden="true">
              <path d="M3 8.5l3 3 7-7" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
            </svg>
            every conflict is resolved, ready to continue.
          </div>
        ) : (
          files.map((path) => (
            <div key={path} data-testid="conflict-file" style={{ padding: "5px 0" }}>
              <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
                <span
                  title={path}
                  style={{
                    flex: 1,
                    minWidth: 0,
                    fontFamily: monospace,
                    fontSize: 12.5,
                    color: "var(--danger)",
                    whiteSpace: "nowrap",
                    overflow: "hidden",
                    textOverflow: "ellipsis",
                  }}
                >
                  {path}
                </span>
                <button
                  type="button"
                  title="open in your default editor"
                  onClick={() => void open(path)}
                  style={{ ...smallButton, border: "1px solid var(--border)", background: "none", color: "var(--text-secondary)" }}
                >
                  open{" "}
                  <span aria-hidden="true" style={{ fontSize: 10 }}>
                    ↗
                  </span>
                </button>
                <button
                  type="button"
                  title="stage this file, so continue can go ahead once every file is marked"
                  disabled={staging === path}
                  onClick={() => void markResolved(path, false)}
                  style={{ ...smallButton, border: "none", background: gradient, color: "#fff", fontWeight: 600 }}
                >
                  {staging === path ? "…" : "mark as resolved"}
                </button>
              </div>
              {flagged.has(path) && (
                <div
                  style={{
                    marginTop: 6,
                    padding: "8px 10px",
                    borderRadius: 6,
                    fontSize: 12,
                    background: "color-mix(in srgb, var(--lane-4) 12%, transparent)",
                  }}
                >
                  this file still has conflict markers ({"<<<<<<< / ======= / >>>>>>>"}) in it, it probably isn't
                  finished yet.
                  <div style={{ display: "flex", gap: 8, marginTop: 6 }}>
                    <button
                      type="button"
                      onClick={() => unflag(path)}
                      style={{ ...smallButton, border: "1px solid var(--border)", background: "none", color: "var(--text-secondary)" }}
                    >
                      let me check again
                    </button>
                    <button
                      type="button"
                      disabled={staging === path}
                      onClick={() => void markResolved(path, true)}
                      style={{
                        ...smallButton,
                        border: "1px solid var(--lane-4)",
                        background: "none",
                        color: "var(--lane-4)",
                      }}
                    >
                      stage it anyway
                    </button>
                  </div>
                </div>
              )}
            </div>
          ))
        )}
      </div>

      <div style={{ display: "flex", gap: 8, justifyContent: "flex-end" }}>
        <button
          type="button"
          title={`git ${kind} --abort`}
          disabled={busy}
          onClick={() => void onAbort()}
          style={{
            padding: "8px 16px",
            borderRadius: 8,
            fontSize: 13,
            cursor: busy ? "default" : "pointer",
            border: "1px solid color-mix(in srgb, var(--danger) 45%, transparent)",
            background: "color-mix(in srgb, var(--danger) 10%, transparent)",
            color: "var(--danger)",
          }}
        >
          abort
        </button>
        <button
          type="button"
          disabled={!canContinue}
          onClick={() => void onContinue()}
          style={{
            padding: "8px 16px",
            borderRadius: 8,
            fontSize: 13,
            cursor: canContinue ? "pointer" : "default",
            border: "none",
            background: gradient,
            color: "#fff",
            fontWeight: 600,
            opacity: canContinue ? 1 : 0.5,
          }}
        >
          {busy ? "working…" : "continue"}
        </button>
      </div>
    </DialogShell>
  );
}
