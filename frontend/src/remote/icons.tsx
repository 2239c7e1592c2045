import type { ReactNode } from "react";
import { StashGlyph, StrokeIcon } from "../frame/StrokeIcon";

// The sidebar's 16 px stroked icons.
const Icon = ({ children }: { children: ReactNode }) => <StrokeIcon size={16}>{children}</StrokeIcon>;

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
      <StashGlyph />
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
