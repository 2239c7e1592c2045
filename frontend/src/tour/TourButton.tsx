// The header's "?": starts the guided tour from its first step.
export function TourButton({ onClick }: { onClick: () => void }) {
  return (
    <button
      type="button"
      title="take the tour"
      aria-label="take the tour"
      onClick={onClick}
      style={{
        width: 26,
        height: 26,
        borderRadius: "50%",
        border: "1px solid var(--border)",
        background: "none",
        color: "var(--text-muted)",
        fontSize: 13,
        fontWeight: 700,
        cursor: "pointer",
        padding: 0,
      }}
    >
      ?
    </button>
  );
}
