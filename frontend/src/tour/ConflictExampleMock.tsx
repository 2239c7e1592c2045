import { tourCapsHeading, tourInsetBox } from "./tourStyles";
import { monospace } from "../frame/fonts";

const label = { padding: "5px 12px", borderRadius: 7, fontSize: 11.5, fontWeight: 600, pointerEvents: "none" } as const;

// What the conflict panel looks like, drawn small and inert.
export function ConflictExampleMock() {
  return (
    <div style={{ ...tourInsetBox, padding: 12 }}>
      <div style={{ ...tourCapsHeading, marginBottom: 8 }}>what it looks like</div>
      <div
        style={{
          border: "1px solid var(--border)",
          borderRadius: 8,
          background: "var(--surface-0)",
          marginBottom: 10,
          fontFamily: monospace,
          fontSize: 11.5,
          color: "var(--danger)",
        }}
      >
        <div style={{ padding: "6px 10px", borderBottom: "1px solid var(--border)" }}>auth.js</div>
        <div style={{ padding: "6px 10px" }}>config.json</div>
      </div>
      <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
        <span
          style={{
            ...label,
            border: "1px solid color-mix(in srgb, var(--danger) 45%, var(--border))",
            color: "var(--danger)",
          }}
        >
          abort
        </span>
        <span style={{ ...label, background: "var(--border)", color: "var(--text-muted)" }}>continue</span>
      </div>
    </div>
  );
}
