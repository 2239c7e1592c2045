// After the web view's process died, the program loads the page afresh with
// "?restarted=1": say briefly why the window is back at the open screen.
import { AnimatePresence, motion } from "framer-motion";
import { useEffect, useState } from "react";

export const restartNoticeText =
  "the view had to restart, so you're back at the start. nothing in your repositories was changed.";
const SHOWN_MS = 8000;

export function wasRestarted(search: string): boolean {
  return new URLSearchParams(search).has("restarted");
}

export function RestartNotice() {
  const [shown, setShown] = useState(() => wasRestarted(window.location.search));
  useEffect(() => {
    if (!shown) return;
    // A later reload by hand is not a restart.
    window.history.replaceState(null, "", window.location.pathname);
    const timer = window.setTimeout(() => setShown(false), SHOWN_MS);
    return () => window.clearTimeout(timer);
  }, [shown]);
  return (
    <AnimatePresence>
      {shown && (
        <motion.div
          role="status"
          data-testid="restart-notice"
          initial={{ opacity: 0, y: 8 }}
          animate={{ opacity: 1, y: 0 }}
          exit={{ opacity: 0, y: 8 }}
          transition={{ duration: 0.2 }}
          onClick={() => setShown(false)}
          style={{
            position: "fixed",
            left: "50%",
            bottom: 20,
            x: "-50%",
            zIndex: 1000,
            maxWidth: 460,
            padding: "10px 14px",
            borderRadius: 10,
            border: "1px solid var(--border-strong)",
            background: "var(--surface-1)",
            color: "var(--text-secondary)",
            boxShadow: "var(--shadow-lg)",
            fontSize: 12.5,
            lineHeight: 1.5,
          }}
        >
          {restartNoticeText}
        </motion.div>
      )}
    </AnimatePresence>
  );
}
