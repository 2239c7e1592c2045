import type { CSSProperties } from "react";
import type { DiffLineKind } from "./parseDiffLines";

export const DiffLineStyles: Record<DiffLineKind, CSSProperties> = {
  add: { background: "color-mix(in srgb, var(--lane-3) 14%, transparent)", color: "var(--text-primary)" },
  remove: { background: "color-mix(in srgb, var(--lane-8) 14%, transparent)", color: "var(--text-primary)" },
  hunk: { background: "var(--surface-2)", color: "var(--text-muted)" },
  context: { color: "var(--text-secondary)" },
};

export const DiffLineGlyphs: Record<DiffLineKind, string> = {
  add: "+",
  remove: "\u2212",
  hunk: "\u22ef",
  context: " ",
};
