interface StatusPillProps {
  label: string;
  title: string;
  muted?: boolean;
  dotColor?: string;
}

export function StatusPill({ label, title, muted = false, dotColor }: StatusPillProps) {
  return (
    <span
      title={title}
      style={{
        display: "inline-flex",
        alignItems: "center",
        gap: 5,
        fontSize: 10.5,
        fontWeight: 600,
        color: muted ? "var(--text-muted)" : "var(--text-secondary)",
        background: "var(--surface-2)",
        border: "1px solid var(--border)",
        borderRadius: 999,
        padding: "2px 8px",
        whiteSpace: "nowrap",
      }}
    >
      {dotColor && (
        <span
          data-testid="pill-dot"
          style={{ width: 6, height: 6, borderRadius: "50%", background: dotColor, flexShrink: 0 }}
        />
      )}
      {label}
    </span>
  );
}
