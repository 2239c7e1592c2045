// Texts and rules of the version badge and the update dialog.

export const noValidReleaseText = "Could not fetch a valid release JSON";
export const upToDateFlashMs = 2000;

// A rejection counts as "up to date" only when the host answered without a
// usable release manifest; a network or certificate failure is an error.
export function meansUpToDate(errorText: string): boolean {
  return errorText.includes(noValidReleaseText);
}

export function rejectionText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

export function isBetaVersion(version: string): boolean {
  return version.startsWith("0.");
}

export interface BadgeTooltipInput {
  version: string;
  hasUpdate: boolean;
  upToDateFlash: boolean;
  error: string | null;
}

export function badgeTooltip({ version, hasUpdate, upToDateFlash, error }: BadgeTooltipInput): string {
  if (hasUpdate) return `vostrel ${version} - update available, click to view`;
  if (upToDateFlash) return "you're up to date";
  if (error) return `check failed: ${error}`;
  return "click to check for updates";
}

export function updateHeadline(version: string, currentVersion: string): string {
  return `vostrel ${version} is out (you're on ${currentVersion}).`;
}
