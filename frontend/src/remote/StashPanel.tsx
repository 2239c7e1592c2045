import type { StashInfo } from "../bridge/types";
import { dangerButtonStyle, secondaryButtonStyle, STASH_ROW_HEIGHT, VISIBLE_STASH_ROWS } from "./stashStyles";
import { stashEntryDetails } from "./stashTexts";
import { monospace } from "../frame/fonts";

export interface StashPanelProps {
  stashes: StashInfo[];
  busy: boolean;
  onApply: (entry: StashInfo) => void;
  onPop: (entry: StashInfo) => void;
  onRequestDrop: (entry: StashInfo) => void;
}

// The stash tab: every entry with apply, pop and drop.
export function StashPanel({ stashes, busy, onApply, onPop, onRequestDrop }: StashPanelProps) {
  const box = { borderRadius: 10, border: "1px solid var(--border)" };
  return (
    <div data-tour="stash-tab" style={{ padding: 20 }}>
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
        stash
      </div>
      <p style={{ margin: "0 0 16px", fontSize: 13, lineHeight: 1.5, color: "var(--text-secondary)" }}>
        every stash sets your working directory's changes aside without losing them. apply brings a copy back and keeps
        the entry, pop brings it back and removes the entry, drop deletes it for good.
      </p>
      {stashes.length === 0 ? (
        <div style={{ ...box, padding: "22px 14px", textAlign: "center", color: "var(--text-muted)", fontSize: 13 }}>
          nothing stashed right now
        </div>
      ) : (
        <div style={{ ...box, overflow: "hidden" }}>
          <ul
            data-testid="stash-list"
            style={{ listStyle: "none", margin: 0, padding: 0, maxHeight: STASH_ROW_HEIGHT * VISIBLE_STASH_ROWS, overflowY: "auto" }}
          >
            {stashes.map((entry, i) => (
              <li
                key={entry.stashRef}
                data-stash-ref={entry.stashRef}
                style={{
                  display: "flex",
                  alignItems: "center",
                  gap: 10,
                  padding: "10px 14px",
                  borderTop: i === 0 ? "none" : "1px solid var(--border)",
                  background: "var(--surface-0)",
                }}
              >
                <div style={{ flex: 1, minWidth: 0 }}>
                  <div
                    title={entry.message}
                    style={{
                      fontFamily: monospace,
                      fontSize: 12.5,
                      fontWeight: 600,
                      color: "var(--text-primary)",
                      whiteSpace: "nowrap",
                      overflow: "hidden",
                      textOverflow: "ellipsis",
                    }}
                  >
                    {entry.message}
                  </div>
                  <div style={{ marginTop: 2, fontSize: 11, color: "var(--text-muted)" }}>{stashEntryDetails(entry)}</div>
                </div>
                <div style={{ display: "flex", gap: 6, flexShrink: 0 }}>
                  <button
                    type="button"
                    title="bring this back, keep the stash entry"
                    disabled={busy}
                    onClick={() => onApply(entry)}
                    style={secondaryButtonStyle(busy)}
                  >
                    apply
                  </button>
                  <button
                    type="button"
                    title="bring this back, remove the stash entry"
                    disabled={busy}
                    onClick={() => onPop(entry)}
                    style={secondaryButtonStyle(busy)}
                  >
                    pop
                  </button>
                  <button
                    type="button"
                    title="delete this stash entry for good"
                    disabled={busy}
                    onClick={() => onRequestDrop(entry)}
                    style={dangerButtonStyle(busy)}
                  >
                    drop
                  </button>
                </div>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
