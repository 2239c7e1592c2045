import type { CSSProperties } from "react";

export const STASH_ROW_HEIGHT = 56;
export const VISIBLE_STASH_ROWS = 5;

const smallButton = (busy: boolean): CSSProperties => ({
  padding: "5px 10px",
  borderRadius: 6,
  fontSize: 11.5,
  fontWeight: 600,
  opacity: busy ? 0.5 : 1,
  cursor: busy ? "default" : "pointer",
});

export function secondaryButtonStyle(busy: boolean): CSSProperties {
  return {
    ...smallButton(busy),
    border: "1px solid var(--border)",
    background: "var(--surface-1)",
    color: "var(--text-secondary)",
  };
}

export function dangerButtonStyle(busy: boolean): CSSProperties {
  return {
    ...smallButton(busy),
    border: "1px solid color-mix(in srgb, var(--danger) 45%, transparent)",
    background: "color-mix(in srgb, var(--danger) 10%, var(--surface-1))",
    color: "var(--danger)",
  };
}
