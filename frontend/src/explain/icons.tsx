import type { ReactNode } from "react";
import { StashGlyph, StrokeIcon } from "../frame/StrokeIcon";
import type { DiagramIcon } from "./diagramModel";

// The diagrams' 15 px stroked icons.
const Icon = ({ children }: { children: ReactNode }) => <StrokeIcon size={15}>{children}</StrokeIcon>;

export function CloudIcon() {
  return (
    <Icon>
      <path d="M17.5 19a4.5 4.5 0 0 0 0-9 6 6 0 0 0-11.4-2A5 5 0 0 0 6 18h11.5z" />
    </Icon>
  );
}

export function BranchIcon() {
  return (
    <Icon>
      <circle cx={6} cy={6} r={2.5} />
      <circle cx={6} cy={18} r={2.5} />
      <circle cx={18} cy={12} r={2.5} />
      <path d="M6 8.5V15.5" />
      <path d="M8.2 7.2C11 9 13 9.7 15.8 11" />
    </Icon>
  );
}

export function FileIcon() {
  return (
    <Icon>
      <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
      <path d="M14 3v5h5" />
    </Icon>
  );
}

export function StashBoxIcon() {
  return (
    <Icon>
      <StashGlyph />
    </Icon>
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
