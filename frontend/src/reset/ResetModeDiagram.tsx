import { AnimatePresence, motion } from "framer-motion";
import type { ResetMode } from "./undoModel";

export function ChangesChip() {
  return (
    <motion.span
      layoutId="reset-changes-chip"
      data-testid="changes-chip"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={{ opacity: { duration: 0.18 }, layout: { type: "spring", stiffness: 420, damping: 32 } }}
      style={{
        display: "inline-block",
        whiteSpace: "nowrap",
        fontSize: 11.5,
        fontWeight: 600,
        color: "var(--lane-4)",
        padding: "3px 9px",
        borderRadius: 999,
        background: "color-mix(in srgb, var(--lane-4) 16%, transparent)",
        border: "1px solid color-mix(in srgb, var(--lane-4) 45%, transparent)",
      }}
    >
      ● your changes
    </motion.span>
  );
}

function Box({
  caption,
  holdsChip,
  emptyText = "clean",
  testId,
}: {
  caption: string;
  holdsChip: boolean;
  emptyText?: string;
  testId: string;
}) {
  return (
    <div
      data-testid={testId}
      style={{
        flex: 1,
        minHeight: 50,
        borderRadius: 8,
        border: "1px solid var(--border)",
        background: "var(--surface-0)",
        padding: "8px 10px",
      }}
    >
      <div
        style={{
          fontSize: 10,
          textTransform: "uppercase",
          fontWeight: 600,
          color: "var(--text-muted)",
          letterSpacing: 0.6,
          marginBottom: 6,
        }}
      >
        {caption}
      </div>
      <AnimatePresence>{holdsChip && <ChangesChip key="chip" />}</AnimatePresence>
      {!holdsChip && <span style={{ fontSize: 11.5, color: "var(--text-muted)" }}>{emptyText}</span>}
    </div>
  );
}

// Where the changes of the commits left behind end up in each mode; with
// `changesLeft` false (commits that cancel out) the mode leaves none. A soft
// reset leaves the working directory as it is, edits of the user's included,
// so that box is not called clean.
export function ResetModeDiagram({ mode, changesLeft = true }: { mode: ResetMode; changesLeft?: boolean }) {
  return (
    <div style={{ display: "flex", gap: 8, marginBottom: 14 }}>
      <Box caption="staging area" holdsChip={changesLeft && mode === "soft"} testId="diagram-staging" />
      <Box
        caption="working directory"
        holdsChip={changesLeft && mode === "mixed"}
        emptyText={mode === "soft" ? "untouched" : "clean"}
        testId="diagram-working"
      />
    </div>
  );
}
