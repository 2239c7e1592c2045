import { AnimatePresence, motion } from "framer-motion";
import type { RefObject } from "react";
import { UndoIcon } from "../frame/update/icons";
import { formatRelativeTime, undoLabelFor, undoSubject, type UndoEntry } from "./undoModel";

interface UndoControlsProps {
  history: UndoEntry[];
  busy: boolean;
  touring: boolean;
  open: boolean;
  onToggleOpen: () => void;
  // Asks "undo this?" for the entry.
  onAsk: (id: string) => void;
  containerRef: RefObject<HTMLDivElement>;
  // One line about the history itself (entries left out, a failed save).
  notice?: string | null;
  onDismissNotice?: () => void;
}

const amber = {
  color: "var(--lane-4)",
  background: "color-mix(in srgb, var(--lane-4) 12%, var(--surface-1))",
  border: "1px solid color-mix(in srgb, var(--lane-4) 40%, transparent)",
};

// The header's undo area: the button for the newest entry, the count that
// opens the whole list, and the list itself.
export function UndoControls({
  history,
  busy,
  touring,
  open,
  onToggleOpen,
  onAsk,
  containerRef,
  notice,
  onDismissNotice,
}: UndoControlsProps) {
  const last = history[0] ?? null;
  const showList = open && history.length > 1;
  return (
    <div ref={containerRef} data-testid="undo-area" style={{ position: "relative", display: "flex", alignItems: "center", gap: 4 }}>
      <AnimatePresence>
        {(last || touring) && (
          <motion.button
            key="undo"
            type="button"
            data-tour="undo-button"
            data-testid="undo-button"
            initial={{ opacity: 0, scale: 0.9 }}
            animate={{ opacity: last ? 1 : 0.55, scale: 1 }}
            exit={{ opacity: 0, scale: 0.9 }}
            disabled={busy || !last}
            title={last ? undefined : "appears here after an action that can be safely undone"}
            onClick={() => last && onAsk(last.id)}
            style={{
              ...amber,
              display: "flex",
              alignItems: "center",
              gap: 6,
              borderRadius: 7,
              padding: "5px 10px",
              fontSize: 12.5,
              fontWeight: 600,
              cursor: busy || !last ? "default" : "pointer",
            }}
          >
            <UndoIcon />
            {last ? undoLabelFor(last.action.kind) : "undo last action"}
          </motion.button>
        )}
      </AnimatePresence>
      {history.length > 1 && (
        <button
          type="button"
          data-testid="undo-count"
          title="show undo history"
          disabled={busy}
          onClick={onToggleOpen}
          style={{
            height: 22,
            minWidth: 22,
            borderRadius: 7,
            fontSize: 11,
            fontWeight: 700,
            border: "1px solid var(--border)",
            color: "var(--text-secondary)",
            background: open ? "var(--surface-2)" : "var(--surface-1)",
            opacity: busy ? 0.55 : 1,
            cursor: busy ? "default" : "pointer",
          }}
        >
          {history.length}
        </button>
      )}
      {notice && !showList && (
        <div
          role="status"
          data-testid="undo-notice"
          style={{
            position: "absolute",
            top: "calc(100% + 6px)",
            right: 0,
            zIndex: 50,
            display: "flex",
            alignItems: "center",
            gap: 8,
            whiteSpace: "nowrap",
            fontSize: 11.5,
            padding: "5px 6px 5px 10px",
            borderRadius: 8,
            color: "var(--text-secondary)",
            border: "1px solid var(--border)",
            background: "var(--surface-1)",
            boxShadow: "0 8px 20px rgba(0,0,0,0.25)",
          }}
        >
          <span>{notice}</span>
          <button
            type="button"
            aria-label="dismiss"
            onClick={onDismissNotice}
            style={{ border: "none", background: "none", color: "var(--text-muted)", cursor: "pointer", fontSize: 13 }}
          >
            ×
          </button>
        </div>
      )}
      {showList && (
        <div
          data-testid="undo-history"
          style={{
            position: "absolute",
            top: "calc(100% + 6px)",
            right: 0,
            width: 260,
            zIndex: 50,
            borderRadius: 10,
            border: "1px solid var(--border)",
            background: "var(--surface-1)",
            boxShadow: "0 12px 30px rgba(0,0,0,0.35)",
            overflow: "hidden",
          }}
        >
          <div
            style={{
              fontSize: 10.5,
              fontWeight: 700,
              textTransform: "uppercase",
              letterSpacing: 0.6,
              color: "var(--text-muted)",
              padding: "8px 12px",
              borderBottom: "1px solid var(--border)",
            }}
          >
            undo history
          </div>
          <ul style={{ listStyle: "none", margin: 0, padding: 0, maxHeight: 260, overflowY: "auto" }}>
            {history.map((entry) => (
              <li
                key={entry.id}
                data-testid="undo-history-entry"
                style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 8, padding: "8px 12px" }}
              >
                <div style={{ minWidth: 0 }}>
                  <div style={{ fontSize: 12, fontWeight: 600 }}>{undoLabelFor(entry.action.kind)}</div>
                  <div data-testid="undo-history-detail" style={{ fontSize: 10.5, color: "var(--text-muted)", overflowWrap: "anywhere" }}>
                    {[undoSubject(entry.action), formatRelativeTime(entry.timestampMs)].filter((part) => part !== "").join(" · ")}
                  </div>
                </div>
                <button
                  type="button"
                  disabled={busy}
                  onClick={() => onAsk(entry.id)}
                  style={{ ...amber, borderRadius: 7, padding: "3px 8px", fontSize: 11, fontWeight: 600, cursor: busy ? "default" : "pointer" }}
                >
                  undo
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
