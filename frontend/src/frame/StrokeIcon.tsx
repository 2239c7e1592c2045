import type { ReactNode } from "react";

// The program's line icons: drawn on a 24 × 24 grid in the current text
// colour, at the size and stroke weight of the place that shows them.
export function StrokeIcon({ size, weight = 2, children }: { size: number; weight?: number; children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={weight}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}

// A box with its lid lifted: the stash, in the sidebar and in the diagrams.
export function StashGlyph() {
  return (
    <>
      <rect x={4} y={5} width={16} height={6} rx={1.5} />
      <path d="M6 11v6a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2v-6" />
      <path d="M10 15h4" />
    </>
  );
}
