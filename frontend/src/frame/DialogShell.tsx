import { motion } from "framer-motion";
import type { CSSProperties, ReactNode } from "react";
import { useAnnounceDialog } from "./dialogOpening";

interface DialogShellProps {
  title: string;
  width: number;
  // Closing by a click beside the card; ignored while busy. Without it only
  // the dialog's own buttons close it.
  onDismiss?: () => void;
  busy: boolean;
  children: ReactNode;
  backdropTestId?: string;
  // A card taller than the window scrolls inside itself.
  cardStyle?: Pick<CSSProperties, "maxHeight" | "overflowY">;
}

// The modal shell every dialog shares: the dimmed backdrop, the card sliding
// in, and the title row with the amber dot.
export function DialogShell({
  title,
  width,
  onDismiss,
  busy,
  children,
  backdropTestId = "dialog-backdrop",
  cardStyle,
}: DialogShellProps) {
  useAnnounceDialog();
  return (
    <motion.div
      data-testid={backdropTestId}
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      transition={{ duration: 0.3, ease: [0.25, 0.1, 0.35, 1] }}
      onClick={
        onDismiss &&
        (() => {
          if (!busy) onDismiss();
        })
      }
      style={{
        position: "fixed",
        inset: 0,
        background: "rgba(0,0,0,0.5)",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        zIndex: 100,
      }}
    >
      <motion.div
        role="dialog"
        aria-modal="true"
        aria-label={title}
        initial={{ opacity: 0, scale: 0.95, y: 8 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
        exit={{ opacity: 0, scale: 0.95 }}
        transition={{ type: "spring", stiffness: 400, damping: 32 }}
        onClick={onDismiss && ((e) => e.stopPropagation())}
        style={{
          width,
          borderRadius: 14,
          border: "1px solid var(--border)",
          background: "var(--surface-1)",
          boxShadow: "0 24px 60px rgba(0,0,0,0.4)",
          padding: 22,
          ...cardStyle,
        }}
      >
        <div style={{ display: "flex", alignItems: "center", gap: 8, marginBottom: 10 }}>
          <span
            style={{
              width: 8,
              height: 8,
              borderRadius: "50%",
              background: "var(--lane-4)",
              boxShadow: "0 0 6px 1px color-mix(in srgb, var(--lane-4) 55%, transparent)",
            }}
          />
          <h2 style={{ margin: 0, fontSize: 15, fontWeight: 700 }}>{title}</h2>
        </div>
        {children}
      </motion.div>
    </motion.div>
  );
}
