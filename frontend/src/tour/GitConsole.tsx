import { type KeyboardEvent, type MouseEvent as ReactMouseEvent, useEffect, useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { trimWhiteSpace } from "../repo/inputs";
import {
  type ConsoleEntry,
  consoleDefaultHeight,
  consoleRunningText,
  draggedHeight,
  newEntry,
  recallNewer,
  recallOlder,
  type Recall,
  withEntry,
} from "./consoleModel";
import { monospace } from "../frame/fonts";

export interface GitConsoleProps {
  repoPath: string;
  onRan: () => void;
}

// A one-line git prompt along the bottom of the repository view, with a log
// of the runs above it.
export function GitConsole({ repoPath, onRan }: GitConsoleProps) {
  const [input, setInput] = useState("");
  const [entries, setEntries] = useState<ConsoleEntry[]>([]);
  const [logShown, setLogShown] = useState(false);
  const [running, setRunning] = useState(false);
  const [position, setPosition] = useState<number | null>(null);
  const [height, setHeight] = useState(consoleDefaultHeight);
  const [resizing, setResizing] = useState(false);
  const [rejection, setRejection] = useState<string | null>(null);
  const drag = useRef({ y: 0, height: 0 });
  const logRef = useRef<HTMLDivElement>(null);
  const runningRef = useRef(false);

  // Another repository starts with an empty console; a dragged height stays.
  useEffect(() => {
    setEntries([]);
    setInput("");
    setPosition(null);
    setLogShown(false);
    setRejection(null);
  }, [repoPath]);

  const showsLog = logShown && entries.length > 0;
  useEffect(() => {
    if (showsLog && logRef.current) logRef.current.scrollTop = logRef.current.scrollHeight;
  }, [entries, showsLog]);

  useEffect(() => {
    if (!resizing) return;
    const move = (e: MouseEvent) => setHeight(draggedHeight(drag.current.height, drag.current.y, e.clientY));
    const end = () => setResizing(false);
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", end);
    return () => {
      window.removeEventListener("mousemove", move);
      window.removeEventListener("mouseup", end);
    };
  }, [resizing]);

  async function run() {
    const typed = trimWhiteSpace(input);
    if (typed === "" || runningRef.current) return;
    runningRef.current = true;
    setRunning(true);
    setLogShown(true);
    setRejection(null);
    try {
      const output = await ipcApi.runRawCommand(repoPath, typed);
      setEntries((list) => withEntry(list, newEntry(output)));
      setInput("");
      setPosition(null);
      onRan();
    } catch (e) {
      // git could not be started: no entry, the text stays for another try.
      setRejection(String(e));
    } finally {
      runningRef.current = false;
      setRunning(false);
    }
  }

  function recall(r: Recall | null, e: KeyboardEvent) {
    if (!r) return;
    e.preventDefault();
    setPosition(r.position);
    setInput(r.text);
  }

  function onKeyDown(e: KeyboardEvent<HTMLInputElement>) {
    if (e.key === "Enter") {
      e.preventDefault();
      void run();
    } else if (e.key === "ArrowUp") {
      recall(recallOlder(entries, position), e);
    } else if (e.key === "ArrowDown") {
      recall(recallNewer(entries, position), e);
    } else if (e.key === "Escape") {
      setLogShown(false);
    }
  }

  function startResize(e: ReactMouseEvent) {
    e.preventDefault();
    drag.current = { y: e.clientY, height };
    setLogShown(true);
    setResizing(true);
  }

  return (
    <div data-testid="git-console" style={{ flexShrink: 0, background: "var(--surface-1)", position: "relative" }}>
      {entries.length > 0 && (
        <div
          title="drag to resize"
          onMouseDown={startResize}
          style={{
            position: "absolute",
            top: -3,
            left: 0,
            right: 0,
            height: 6,
            zIndex: 2,
            cursor: "ns-resize",
            display: "flex",
            alignItems: "center",
            justifyContent: "center",
          }}
        >
          <div
            style={{
              width: 36,
              height: 3,
              borderRadius: 999,
              background: resizing ? "var(--accent)" : "var(--border-strong)",
            }}
          />
        </div>
      )}
      <div style={{ borderTop: "1px solid var(--border)" }}>
        {showsLog && (
          <div
            ref={logRef}
            data-testid="console-log"
            style={{
              height,
              overflowY: "auto",
              padding: "10px 14px",
              fontFamily: monospace,
              fontSize: 12,
              background: "var(--surface-0)",
              borderBottom: "1px solid var(--border)",
              transition: resizing ? "none" : "height 0.1s",
            }}
          >
            {entries.map((entry, i) => (
              <div key={entry.id} style={{ marginTop: i === 0 ? 0 : 10 }}>
                <div style={{ color: "var(--text-muted)" }}>$ {entry.command}</div>
                {entry.stdout !== "" && <Output text={entry.stdout} color="var(--text-primary)" />}
                {entry.stderr !== "" && (
                  <Output text={entry.stderr} color={entry.success ? "var(--text-muted)" : "var(--danger)"} />
                )}
              </div>
            ))}
          </div>
        )}
        {rejection !== null && (
          <div role="alert" style={{ padding: "4px 14px 0", fontFamily: monospace, fontSize: 11.5, color: "var(--danger)" }}>
            {rejection}
          </div>
        )}
        <div style={{ display: "flex", alignItems: "center", gap: 8, padding: "6px 14px" }}>
          <span style={{ fontFamily: monospace, fontSize: 12.5, color: "var(--text-muted)" }}>git</span>
          <input
            aria-label="git command"
            aria-busy={running}
            value={input}
            disabled={running}
            placeholder="type a git command and press enter…"
            onChange={(e) => {
              setInput(e.target.value);
              setPosition(null);
            }}
            onKeyDown={onKeyDown}
            onFocus={() => entries.length > 0 && setLogShown(true)}
            style={{
              flex: 1,
              border: "none",
              outline: "none",
              background: "none",
              fontFamily: monospace,
              fontSize: 12.5,
              color: "var(--text-primary)",
            }}
          />
          {running && (
            <span role="status" style={{ fontSize: 11, color: "var(--text-muted)" }}>
              {consoleRunningText}
            </span>
          )}
          {entries.length > 0 && (
            <button
              type="button"
              onClick={() => setLogShown((shown) => !shown)}
              style={{
                background: "none",
                border: "none",
                padding: 0,
                fontSize: 11,
                color: "var(--text-muted)",
                cursor: "pointer",
              }}
            >
              {logShown ? "hide output" : "show output"}
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

function Output({ text, color }: { text: string; color: string }) {
  return <div style={{ color, whiteSpace: "pre-wrap", overflowWrap: "anywhere" }}>{text}</div>;
}
