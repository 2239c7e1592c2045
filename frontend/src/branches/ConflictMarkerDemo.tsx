import { AnimatePresence, motion } from "framer-motion";
import { useEffect, useState } from "react";
import { usePrefersReducedMotion } from "../graph/usePrefersReducedMotion";
import {
  ConflictDemoDurations,
  conflictDemoLines,
  conflictSideNames,
  demoCaption,
  nextDemoMode,
  visibleDemoLines,
  type ConflictDemoMode,
  type ConflictSide,
} from "./conflictModel";
import type { PausedOperation } from "../app/operations";
import { monospace } from "../frame/fonts";

const sideColor: Record<ConflictSide, string> = { local: "var(--lane-1)", remote: "var(--lane-3)" };

export function ConflictSideBadge({ side, label }: { side: ConflictSide; label: string }) {
  const color = sideColor[side];
  return (
    <span
      style={{
        marginLeft: "auto",
        padding: "1px 7px",
        borderRadius: 999,
        fontSize: 9.5,
        fontWeight: 700,
        textTransform: "uppercase",
        fontFamily: "inherit",
        color,
        background: `color-mix(in srgb, ${color} 16%, transparent)`,
        border: `1px solid color-mix(in srgb, ${color} 40%, transparent)`,
        whiteSpace: "nowrap",
      }}
    >
      {label}
    </span>
  );
}

// A small conflicted file that shows, mode by mode, what each way of
// resolving it leaves behind. Reduced motion keeps the raw file.
export function ConflictMarkerDemo({ target, kind = "merge" }: { target: string; kind?: PausedOperation["kind"] }) {
  const names = conflictSideNames(kind, target);
  const reduced = usePrefersReducedMotion();
  const [mode, setMode] = useState<ConflictDemoMode>("raw");

  useEffect(() => {
    if (reduced) {
      setMode("raw");
      return;
    }
    const timer = setTimeout(() => setMode(nextDemoMode), ConflictDemoDurations[mode]);
    return () => clearTimeout(timer);
  }, [mode, reduced]);

  const spring = { type: "spring" as const, stiffness: 500, damping: 34 };
  return (
    <div>
      <div
        data-testid="conflict-demo"
        data-mode={mode}
        style={{
          background: "var(--surface-2)",
          borderRadius: 6,
          fontFamily: monospace,
          fontSize: 11.5,
          lineHeight: 1.7,
          padding: "6px 10px",
          overflow: "hidden",
        }}
      >
        <AnimatePresence initial={false}>
          {visibleDemoLines(conflictDemoLines(target, kind), mode).map((line) => (
            <motion.div
              key={line.key}
              layout
              initial={{ height: 0, opacity: 0 }}
              animate={{ height: "auto", opacity: 1 }}
              exit={{ height: 0, opacity: 0 }}
              transition={spring}
              style={{ display: "flex", alignItems: "center", gap: 8, color: line.color, whiteSpace: "pre" }}
            >
              <span>{line.text}</span>
              {line.tone === "content" && line.side && <ConflictSideBadge side={line.side} label={names[line.side].badge} />}
            </motion.div>
          ))}
        </AnimatePresence>
      </div>
      <AnimatePresence mode="wait" initial={false}>
        <motion.div
          key={mode}
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: 0.2 }}
          style={{ fontSize: 11.5, color: "var(--text-muted)", marginTop: 6 }}
        >
          {demoCaption(mode, names)}
        </motion.div>
      </AnimatePresence>
    </div>
  );
}
