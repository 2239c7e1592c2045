// Looks shared by the repository screens.
import type { CSSProperties } from "react";

export const primaryButton: CSSProperties = {
  background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))",
  color: "#fff",
  fontWeight: 600,
  border: "none",
  borderRadius: 8,
  cursor: "pointer",
};

export const outlinedButton = (border: string): CSSProperties => ({
  background: "none",
  color: "var(--text-primary)",
  border: `1px solid ${border}`,
  borderRadius: 8,
  cursor: "pointer",
});

// Disabled buttons keep their look, faded, with the ordinary pointer.
export function whenDisabled(disabled: boolean, opacity: number): CSSProperties {
  return disabled ? { opacity, cursor: "not-allowed" } : {};
}

export const textField: CSSProperties = {
  padding: "8px 10px",
  borderRadius: 8,
  border: "1px solid var(--border)",
  background: "var(--surface-0)",
  color: "var(--text-primary)",
  fontSize: 13,
  outline: "none",
  minWidth: 0,
};
