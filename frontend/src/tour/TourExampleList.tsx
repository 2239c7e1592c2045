import { trimWhiteSpace } from "../repo/inputs";
import { tourCapsHeading, tourInsetBox } from "./tourStyles";

export interface ExampleLine {
  marker: number | null; // the running number, or null for a bullet line
  text: string;
}

// Numbered lines, with "•" lines as unnumbered bullets.
export function exampleLines(lines: readonly string[]): ExampleLine[] {
  let count = 0;
  return lines.map((line) =>
    line.startsWith("•") ? { marker: null, text: trimWhiteSpace(line.slice(1)) } : { marker: ++count, text: line },
  );
}

export function TourExampleList({ lines }: { lines: readonly string[] }) {
  return (
    <div style={{ ...tourInsetBox, padding: "10px 12px" }}>
      <div style={{ ...tourCapsHeading, marginBottom: 7 }}>example</div>
      <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
        {exampleLines(lines).map((line, i) => (
          <div
            key={i}
            style={{
              display: "flex",
              gap: 8,
              alignItems: "flex-start",
              fontSize: 12,
              color: "var(--text-secondary)",
              lineHeight: 1.45,
            }}
          >
            {line.marker === null ? (
              <span style={{ width: 16, flexShrink: 0, textAlign: "center", color: "var(--text-muted)" }}>·</span>
            ) : (
              <span
                style={{
                  width: 16,
                  height: 16,
                  flexShrink: 0,
                  borderRadius: "50%",
                  background: "var(--surface-1)",
                  border: "1px solid var(--border)",
                  fontSize: 9.5,
                  fontWeight: 700,
                  color: "var(--text-muted)",
                  display: "flex",
                  alignItems: "center",
                  justifyContent: "center",
                  marginTop: 1,
                  boxSizing: "border-box",
                }}
              >
                {line.marker}
              </span>
            )}
            <span>{line.text}</span>
          </div>
        ))}
      </div>
    </div>
  );
}
