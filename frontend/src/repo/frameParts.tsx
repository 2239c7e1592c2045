// The frame's logo and link opener as these screens use them.
import { invoke } from "../bridge/invoke";

export function AppLogo({ size = 40 }: { size?: number; glow?: boolean }) {
  return (
    <svg width={size} height={size} viewBox="0 0 100 100" role="img" aria-label="Vostrel">
      <defs>
        <linearGradient id="vostrel-repo-logo" x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="var(--lane-3)" />
          <stop offset="1" stopColor="var(--lane-1)" />
        </linearGradient>
      </defs>
      <rect x="4" y="4" width="92" height="92" rx="24" fill="url(#vostrel-repo-logo)" />
    </svg>
  );
}

export function openExternalUrl(url: string): Promise<void> {
  return invoke("plugin:opener|open_url", { url }).then(() => undefined);
}
