import { motion } from "framer-motion";
import { AppLogo } from "../frame/AppLogo";
import { useAnnounceDialog } from "../frame/dialogOpening";
import { tourCardShadow, tourDimColor } from "./tourStyles";

export interface WelcomeTourOfferProps {
  onStart: () => void;
  onSkip: () => void;
}

// Offered once, the first time a repository is entered. Only its two
// buttons close it.
export function WelcomeTourOffer({ onStart, onSkip }: WelcomeTourOfferProps) {
  useAnnounceDialog();
  return (
    <motion.div
      data-testid="tour-offer"
      initial={{ opacity: 0 }}
      animate={{ opacity: 1 }}
      exit={{ opacity: 0 }}
      style={{
        position: "fixed",
        inset: 0,
        zIndex: 998,
        background: tourDimColor,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
      }}
    >
      <motion.div
        initial={{ opacity: 0, scale: 0.92, y: 10 }}
        animate={{ opacity: 1, scale: 1, y: 0 }}
        exit={{ opacity: 0, scale: 0.92, y: 10 }}
        transition={{ type: "spring", stiffness: 380, damping: 28 }}
        style={{
          width: 340,
          borderRadius: 16,
          border: "1px solid var(--border)",
          background: "var(--surface-1)",
          boxShadow: tourCardShadow,
          padding: 26,
          textAlign: "center",
          boxSizing: "border-box",
        }}
      >
        <div style={{ display: "flex", justifyContent: "center", marginBottom: 14 }}>
          <AppLogo size={42} glow />
        </div>
        <div style={{ fontSize: 17, fontWeight: 700 }}>welcome to Vostrel 👋</div>
        <p style={{ fontSize: 13, color: "var(--text-secondary)", lineHeight: 1.55 }}>
          new to git, or just want the full walkthrough? it covers every command with a real example: pull, push, commit,
          branches, merge, rebase, and what to do if something conflicts. you can always take it later from the header.
        </p>
        <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <button
            type="button"
            onClick={onStart}
            style={{
              padding: "10px 16px",
              borderRadius: 10,
              border: "none",
              background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))",
              color: "white",
              fontSize: 13.5,
              fontWeight: 600,
              cursor: "pointer",
            }}
          >
            show me around
          </button>
          <button
            type="button"
            onClick={onSkip}
            style={{
              padding: "10px 16px",
              borderRadius: 10,
              border: "1px solid var(--border)",
              background: "none",
              color: "var(--text-secondary)",
              fontSize: 13.5,
              fontWeight: 500,
              cursor: "pointer",
            }}
          >
            I know git, skip it
          </button>
        </div>
      </motion.div>
    </motion.div>
  );
}
