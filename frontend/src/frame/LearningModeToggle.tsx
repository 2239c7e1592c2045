import { motion } from "framer-motion";

interface LearningModeToggleProps {
  value: boolean;
  onChange: (value: boolean) => void;
}

export function LearningModeToggle({ value, onChange }: LearningModeToggleProps) {
  return (
    <button
      type="button"
      data-tour="learning-mode"
      role="switch"
      aria-checked={value}
      title={value ? "learning mode is on, click to turn off" : "learning mode is off, click to turn on"}
      onClick={() => onChange(!value)}
      style={{
        border: "none",
        background: "none",
        padding: 0,
        cursor: "pointer",
        display: "flex",
        alignItems: "center",
        gap: 8,
      }}
    >
      <span style={{ fontSize: 12.5, fontWeight: 500, color: value ? "var(--text-primary)" : "var(--text-muted)" }}>
        learning mode
      </span>
      <span
        style={{
          width: 34,
          height: 19,
          borderRadius: 999,
          position: "relative",
          flexShrink: 0,
          background: value ? "var(--lane-1)" : "var(--surface-2)",
          transition: "background 0.15s",
          border: value ? "1px solid color-mix(in srgb, var(--lane-1) 60%, transparent)" : "1px solid var(--border)",
        }}
      >
        <motion.span
          initial={false}
          animate={{ left: value ? 16 : 2 }}
          transition={{ type: "spring", stiffness: 500, damping: 30 }}
          style={{
            position: "absolute",
            top: 1.5,
            width: 14,
            height: 14,
            borderRadius: "50%",
            background: "#fff",
            boxShadow: "0 1px 3px rgba(0,0,0,0.3)",
          }}
        />
      </span>
    </button>
  );
}
