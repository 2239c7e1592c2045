import { motion } from "framer-motion";
import { memo, useCallback, useMemo } from "react";
import { DiffLineGlyphs, DiffLineStyles } from "./diffLineStyles";
import { actionButtonStyle } from "./editorButtons";
import { lineCount, partLabel } from "./hunkEditorTexts";
import { parseDiffLines } from "./parseDiffLines";
import { monospace } from "../frame/fonts";

interface HunkCardProps {
  hunk: string;
  part: number;
  count: number;
  selected: ReadonlySet<number> | undefined;
  staged: boolean;
  busyHunk: number | null;
  onToggle: (part: number, row: number) => void;
  onToggleAll: (part: number, fullySelected: boolean) => void;
  onStage: (part: number) => void;
  onUnstage: (part: number) => void;
  onRequestDiscard: (part: number) => void;
  // The part is new since the last reading and grows into place.
  enter: boolean;
  // Told the card's element on mounting (and null on unmounting), so its height can be followed.
  onElement: (hunk: string, element: HTMLElement | null, entering: boolean) => void;
  // The part is gone from the file: the card shrinks away, then calls `onLeft`.
  leaving?: boolean;
  onLeft?: (hunk: string) => void;
}

// One part of the file: header with counts and buttons, then its lines with
// a checkbox on every added and removed line.
export const HunkCard = memo(function HunkCard({
  hunk,
  part,
  count,
  selected,
  staged,
  busyHunk,
  onToggle,
  onToggleAll,
  onStage,
  onUnstage,
  onRequestDiscard,
  enter,
  onElement,
  leaving = false,
  onLeft,
}: HunkCardProps) {
  const lines = useMemo(() => parseDiffLines(hunk), [hunk]);
  const changed = useMemo(() => lines.filter((l) => l.kind === "add" || l.kind === "remove").length, [lines]);
  const selectedCount = selected?.size ?? 0;
  const fullySelected = selectedCount === changed;
  const running = busyHunk === part;
  const disabled = busyHunk !== null || selectedCount === 0;
  const dimmed = (busyHunk !== null && !running) || selectedCount === 0;
  const counts = lineCount(selectedCount, changed);
  const label = (verb: string) => (running ? "…" : `${verb} ${counts}`);
  // Called on mounting and unmounting only: whether the card grew into place
  // matters for its first height alone.
  const elementRef = useCallback(
    (element: HTMLDivElement | null) => onElement(hunk, element, enter),
    [hunk, onElement],
  );

  return (
    <motion.div
      ref={elementRef}
      layout
      initial={enter ? { height: 0, opacity: 0 } : false}
      animate={leaving ? { height: 0, opacity: 0 } : { height: "auto", opacity: 1 }}
      onAnimationComplete={() => leaving && onLeft?.(hunk)}
      data-testid="hunk-card"
      data-part={leaving ? undefined : part}
      data-leaving={leaving || undefined}
      style={{
        border: "1px solid var(--border)",
        borderRadius: 10,
        overflow: "hidden",
        pointerEvents: leaving ? "none" : undefined,
      }}
    >
      <div
        style={{
          display: "flex",
          justifyContent: "space-between",
          alignItems: "center",
          padding: "8px 12px",
          background: "var(--surface-1)",
          borderBottom: "1px solid var(--border)",
        }}
      >
        <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
          <span style={{ fontSize: 11.5, color: "var(--text-muted)" }}>{partLabel(part, count)}</span>
          <button
            type="button"
            onClick={() => onToggleAll(part, fullySelected)}
            style={{
              color: "var(--lane-1)",
              fontSize: 11,
              textDecoration: "underline",
              background: "none",
              border: "none",
              padding: 0,
              cursor: "pointer",
            }}
          >
            {fullySelected ? "deselect all" : "select all"}
          </button>
        </div>
        <div style={{ display: "flex", gap: 6 }}>
          {staged ? (
            <button
              type="button"
              title="unstage just the checked lines, the working tree is untouched"
              disabled={disabled}
              onClick={() => onUnstage(part)}
              style={actionButtonStyle("go", "part", disabled, dimmed)}
            >
              {label("unstage")}
            </button>
          ) : (
            <>
              <button
                type="button"
                title="throw away just the checked lines"
                disabled={disabled}
                onClick={() => onRequestDiscard(part)}
                style={actionButtonStyle("discard", "part", disabled, dimmed)}
              >
                {label("discard")}
              </button>
              <button
                type="button"
                title="stage just the checked lines"
                disabled={disabled}
                onClick={() => onStage(part)}
                style={actionButtonStyle("go", "part", disabled, dimmed)}
              >
                {label("stage")}
              </button>
            </>
          )}
        </div>
      </div>
      <div style={{ fontFamily: monospace, fontSize: 12, lineHeight: 1.6 }}>
        {lines.map((line, row) => {
          const checkable = line.kind === "add" || line.kind === "remove";
          const checked = checkable && (selected?.has(row) ?? false);
          return (
            <div
              key={row}
              data-kind={line.kind}
              style={{
                ...DiffLineStyles[line.kind],
                display: "flex",
                alignItems: "center",
                gap: 8,
                padding: "0 10px 0 6px",
                whiteSpace: "pre",
              }}
            >
              <span style={{ width: 15, flexShrink: 0, display: "flex", justifyContent: "center" }}>
                {checkable && (
                  <input
                    type="checkbox"
                    checked={checked}
                    onChange={() => onToggle(part, row)}
                    title={line.kind === "add" ? "include this added line" : "include this removed line"}
                    style={{ margin: 0, cursor: "pointer", accentColor: "var(--lane-1)" }}
                  />
                )}
              </span>
              <span style={{ opacity: 0.55, userSelect: "none" }}>{DiffLineGlyphs[line.kind]}</span>
              <span style={{ opacity: checkable && !checked ? 0.45 : 1 }}>{line.text}</span>
            </div>
          );
        })}
      </div>
    </motion.div>
  );
});
