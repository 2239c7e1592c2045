import type { CSSProperties } from "react";

// Stage and unstage buttons carry the gradient; discard buttons are outlined
// in the danger colour.
export function actionButtonStyle(kind: "go" | "discard", size: "part" | "file", disabled: boolean, dimmed: boolean): CSSProperties {
  const base: CSSProperties =
    size === "part"
      ? { fontSize: 12, padding: "5px 10px", borderRadius: 6 }
      : { fontSize: 13, padding: "8px 16px", borderRadius: 8 };
  const look: CSSProperties =
    kind === "go"
      ? { border: "none", background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))", color: "white", fontWeight: 600 }
      : { border: "1px solid var(--border)", background: "none", color: "var(--danger)", fontWeight: 500 };
  return { ...base, ...look, cursor: disabled ? "default" : "pointer", opacity: dimmed ? 0.4 : 1 };
}
