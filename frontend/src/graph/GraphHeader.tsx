import type { LegendEntry } from "./refs";
import { splitOverflow } from "./refs";

const HINT = "hover a commit to trace its story through the graph, click any earlier one for reset or revert options";

const legendText = { fontSize: 12, color: "var(--text-secondary)" } as const;

function RemoteLegend() {
  return (
    <>
      <span style={{ display: "inline-flex", alignItems: "center", gap: 6, ...legendText }}>
        <span
          style={{
            width: 9,
            height: 9,
            borderRadius: "50%",
            background: "var(--lane-1)",
            boxShadow: "0 0 6px color-mix(in srgb, var(--lane-1) 60%, transparent)",
          }}
        />
        on the remote
      </span>
      <span style={{ display: "inline-flex", alignItems: "center", gap: 6, ...legendText }}>
        <span
          style={{
            width: 9,
            height: 9,
            boxSizing: "border-box",
            borderRadius: "50%",
            border: "1.5px dashed var(--lane-1)",
          }}
        />
        not pushed yet
      </span>
    </>
  );
}

function RefChip({ entry }: { entry: LegendEntry }) {
  return (
    <span
      data-testid="legend-chip"
      style={{
        display: "inline-flex",
        alignItems: "center",
        gap: 5,
        padding: "2px 8px",
        borderRadius: 999,
        fontSize: 11,
        fontWeight: 600,
        color: entry.head ? "white" : entry.color,
        background: entry.head ? entry.color : `color-mix(in srgb, ${entry.color} 12%, transparent)`,
      }}
    >
      <span style={{ width: 5, height: 5, borderRadius: "50%", background: entry.head ? "white" : entry.color }} />
      {entry.label}
    </span>
  );
}

export function OverflowChip({ text, title }: { text: string; title: string }) {
  return (
    <span
      title={title}
      style={{
        display: "inline-flex",
        alignItems: "center",
        padding: "2px 8px",
        borderRadius: 999,
        fontSize: 11,
        color: "var(--text-muted)",
        background: "var(--surface-2)",
        flexShrink: 0,
      }}
    >
      {text}
    </span>
  );
}

export function GraphHeader({ legend, anyUnpushed }: { legend: LegendEntry[]; anyUnpushed: boolean }) {
  const { shown, hidden } = splitOverflow(legend);
  return (
    <div style={{ marginBottom: 12 }}>
      <div style={{ fontSize: 12, color: "var(--text-muted)" }}>{HINT}</div>
      {(anyUnpushed || legend.length > 0) && (
        <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 10, marginTop: 8 }}>
          {anyUnpushed && <RemoteLegend />}
          {shown.map((entry) => (
            <RefChip key={entry.label} entry={entry} />
          ))}
          {hidden.length > 0 && (
            <OverflowChip text={`+${hidden.length} more`} title={hidden.map((e) => e.label).join(", ")} />
          )}
        </div>
      )}
    </div>
  );
}
