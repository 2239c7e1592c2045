export function DragHandleIcon() {
  return (
    <svg width={14} height={14} viewBox="0 0 24 24" aria-hidden>
      {[8, 16].flatMap((x) => [5, 12, 19].map((y) => <circle key={`${x}-${y}`} cx={x} cy={y} r={1.6} fill="currentColor" />))}
    </svg>
  );
}
