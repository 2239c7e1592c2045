import type { CSSProperties } from "react";

export const tourDimColor = "rgba(6, 8, 12, 0.66)";
export const tourCardShadow = "0 24px 60px rgba(0,0,0,0.45)";

export const tourPrimaryButtonStyle: CSSProperties = {
  padding: "9px 18px",
  borderRadius: 8,
  border: "none",
  background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))",
  color: "white",
  fontSize: 13.5,
  fontWeight: 600,
  cursor: "pointer",
};

export const tourBackButtonStyle: CSSProperties = {
  padding: "9px 16px",
  borderRadius: 8,
  border: "1px solid var(--border)",
  background: "none",
  color: "var(--text-secondary)",
  fontSize: 13.5,
  cursor: "pointer",
};

export const tourSkipButtonStyle: CSSProperties = {
  padding: "9px 4px",
  border: "none",
  background: "none",
  color: "var(--text-muted)",
  fontSize: 12.5,
  textDecoration: "underline",
  cursor: "pointer",
};

export const tourCapsHeading: CSSProperties = {
  textTransform: "uppercase",
  fontSize: 10,
  letterSpacing: 0.7,
  color: "var(--text-muted)",
  fontWeight: 600,
};

export const tourInsetBox: CSSProperties = {
  marginTop: 12,
  borderRadius: 10,
  background: "var(--surface-2)",
  border: "1px solid var(--border)",
};
