import type { ReactNode } from "react";

// The sidebar's 16 px stroked icons, drawn on a 24 × 24 grid.
function Icon({ children }: { children: ReactNode }) {
  return (
    <svg
      width={16}
      height={16}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}

export function PullIcon() {
  return (
    <Icon>
      <path d="M12 4v11" />
      <path d="M7 10l5 5 5-5" />
      <path d="M4 19h16" />
    </Icon>
  );
}

export function PushIcon() {
  return (
    <Icon>
      <path d="M12 19V8" />
      <path d="M7 13l5-5 5 5" />
      <path d="M4 19h16" />
    </Icon>
  );
}

export function StashIcon() {
  return (
    <Icon>
      <rect x={4} y={5} width={16} height={6} rx={1.5} />
      <path d="M6 11v6a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2v-6" />
      <path d="M10 15h4" />
    </Icon>
  );
}

export function CommitIcon() {
  return (
    <Icon>
      <path d="M3 12h5" />
      <path d="M16 12h5" />
      <circle cx={12} cy={12} r={3.5} />
    </Icon>
  );
}
