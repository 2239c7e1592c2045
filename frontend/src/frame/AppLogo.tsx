import { GlowFilter } from "./GlowFilter";

interface AppLogoProps {
  size?: number;
  glow?: boolean;
  className?: string;
}

// A blue root node sending a green branch up-left and an orange one up-right.
export function AppLogo({ size = 40, glow = true, className }: AppLogoProps) {
  return (
    <svg width={size} height={size} viewBox="0 0 100 100" role="img" aria-label="Vostrel" className={className}>
      {glow && (
        <defs>
          <GlowFilter id="vostrel-logo-glow" blur={3} reach={1} />
        </defs>
      )}
      <g filter={glow ? "url(#vostrel-logo-glow)" : undefined}>
        <path d="M 50 75 C 50 55 30 45 25 29" fill="none" stroke="var(--lane-3)" strokeWidth={9} strokeLinecap="round" />
        <path d="M 50 75 C 50 55 70 45 75 29" fill="none" stroke="var(--lane-2)" strokeWidth={9} strokeLinecap="round" />
        <circle cx={50} cy={82} r={8.5} fill="var(--lane-1)" />
        <circle cx={25} cy={26} r={7} fill="var(--lane-3)" />
        <circle cx={75} cy={26} r={7} fill="var(--lane-2)" />
      </g>
    </svg>
  );
}
