import { motion } from "framer-motion";
import { useEffect, useState } from "react";
import { AlertIcon, CheckIcon } from "./icons";
import { appVersion } from "./updaterCommands";
import { badgeTooltip, isBetaVersion } from "./updaterTexts";

interface VersionBadgeProps {
  hasUpdate: boolean;
  checking: boolean;
  upToDateFlash: boolean;
  error: string | null;
  onCheck: () => void;
  onReopen: () => void;
}

// The running version in the header; a click checks for updates, or reopens
// the offer while an update is held.
export function VersionBadge({ hasUpdate, checking, upToDateFlash, error, onCheck, onReopen }: VersionBadgeProps) {
  const [version, setVersion] = useState<string | null>(null);
  const [hovered, setHovered] = useState(false);

  useEffect(() => {
    let live = true;
    appVersion().then(
      (v) => {
        if (live) setVersion(v);
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);

  if (version === null) return null;
  const showError = !!error && !hasUpdate;

  return (
    <button
      type="button"
      title={badgeTooltip({ version, hasUpdate, upToDateFlash, error: showError ? error : null })}
      disabled={checking}
      onClick={hasUpdate ? onReopen : onCheck}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        position: "relative",
        borderRadius: 999,
        padding: "2px 9px",
        fontSize: 11,
        fontWeight: 600,
        display: "flex",
        alignItems: "center",
        gap: 5,
        transition: "background 0.15s, border-color 0.15s, color 0.15s",
        opacity: checking ? 0.5 : 1,
        cursor: checking ? "default" : "pointer",
        ...(hasUpdate
          ? {
              border: "1px solid var(--lane-4)",
              background: "color-mix(in srgb, var(--lane-4) 14%, var(--surface-1))",
              color: "var(--lane-4)",
            }
          : {
              border: "1px solid var(--border)",
              background: hovered ? "var(--surface-2)" : "none",
              color: "var(--text-muted)",
            }),
      }}
    >
      <span>v{version}</span>
      {isBetaVersion(version) && (
        <span
          style={{
            textTransform: "uppercase",
            fontSize: 9.5,
            fontWeight: 700,
            letterSpacing: 0.4,
            color: "var(--lane-5)",
            background: "color-mix(in srgb, var(--lane-5) 16%, var(--surface-1))",
            border: "1px solid color-mix(in srgb, var(--lane-5) 40%, transparent)",
            borderRadius: 999,
            padding: "1px 5px",
          }}
        >
          beta
        </span>
      )}
      {upToDateFlash && <CheckIcon />}
      {showError && <AlertIcon />}
      {hasUpdate && !checking && (
        <motion.span
          data-testid="update-dot"
          animate={{ scale: [1, 1.35, 1], opacity: [1, 0.55, 1] }}
          transition={{ duration: 1.6, ease: "easeInOut", repeat: Infinity }}
          style={{
            position: "absolute",
            top: -2,
            right: -2,
            width: 8,
            height: 8,
            borderRadius: "50%",
            background: "var(--lane-4)",
            boxShadow: "0 0 6px 1px color-mix(in srgb, var(--lane-4) 55%, transparent)",
            pointerEvents: "none",
          }}
        />
      )}
    </button>
  );
}
