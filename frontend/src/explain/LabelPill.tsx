import { truncateLabel } from "./diagramModel";
import { shortenHashes } from "./hashText";

export interface LabelPillProps {
  label: string;
  color: string;
  muted?: boolean;
}

export function LabelPill({ label, color, muted = false }: LabelPillProps) {
  return (
    <span
      title={label}
      data-label-pill=""
      style={{
        display: "inline-block",
        maxWidth: "100%",
        boxSizing: "border-box",
        padding: "6px 10px",
        borderRadius: 999,
        border: `1px solid color-mix(in srgb, ${color} ${muted ? 30 : 50}%, transparent)`,
        background: muted ? "var(--surface-2)" : `color-mix(in srgb, ${color} 14%, var(--surface-1))`,
        color: muted ? "var(--text-muted)" : color,
        fontSize: 11,
        fontWeight: 700,
        textAlign: "center",
        // What the cut leaves can still be wider than the slot in this font:
        // it wraps rather than losing more letters.
        overflowWrap: "anywhere",
        lineHeight: 1.25,
      }}
    >
      {truncateLabel(shortenHashes(label), 13)}
    </span>
  );
}
