import type { ReactNode } from "react";
import type { DiagramIcon } from "./diagramModel";

function StrokeIcon({ children }: { children: ReactNode }) {
  return (
    <svg
      width={15}
      height={15}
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

export function CloudIcon() {
  return (
    <StrokeIcon>
      <path d="M17.5 19a4.5 4.5 0 0 0 0-9 6 6 0 0 0-11.4-2A5 5 0 0 0 6 18h11.5z" />
    </StrokeIcon>
  );
}

export function BranchIcon() {
  return (
    <StrokeIcon>
      <circle cx={6} cy={6} r={2.5} />
      <circle cx={6} cy={18} r={2.5} />
      <circle cx={18} cy={12} r={2.5} />
      <path d="M6 8.5V15.5" />
      <path d="M8.2 7.2C11 9 13 9.7 15.8 11" />
    </StrokeIcon>
  );
}

export function FileIcon() {
  return (
    <StrokeIcon>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5" />
    </StrokeIcon>
  );
}

export function StashBoxIcon() {
  return (
    <StrokeIcon>
      <rect x={4} y={5} width={16} height={6} rx={1.5} />
      <path d="M6 11v6a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2v-6" />
      <path d="M10 15h4" />
    </StrokeIcon>
  );
}

const diagramIcons: Record<DiagramIcon, () => ReactNode> = {
  cloud: CloudIcon,
  branch: BranchIcon,
  file: FileIcon,
  stash: StashBoxIcon,
};

export function DiagramIconView({ icon }: { icon: DiagramIcon }) {
  const Icon = diagramIcons[icon];
  return <Icon />;
}
