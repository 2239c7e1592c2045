import { motion } from "framer-motion";
import { mainTabs, type MainTabKey } from "./mainTabs";

interface TabBarProps {
  active: string;
  onChange: (key: MainTabKey) => void;
}

export function TabBar({ active, onChange }: TabBarProps) {
  return (
    <div data-tour="tab-bar" style={{ padding: "14px 20px 10px" }}>
      <div
        role="tablist"
        style={{ display: "inline-flex", gap: 2, padding: 3, borderRadius: 11, background: "var(--surface-2)" }}
      >
        {mainTabs.map((tab) => {
          const isActive = tab.key === active;
          return (
            <button
              key={tab.key}
              type="button"
              role="tab"
              aria-selected={isActive}
              onClick={() => onChange(tab.key)}
              style={{
                position: "relative",
                padding: "6px 16px",
                border: "none",
                background: "none",
                borderRadius: 8,
                fontSize: 13,
                cursor: "pointer",
                fontWeight: isActive ? 600 : 500,
                color: isActive ? "var(--text-primary)" : "var(--text-muted)",
                transition: "color 0.15s",
              }}
            >
              {isActive && (
                <motion.div
                  layoutId="tab-pill"
                  data-testid="tab-pill"
                  transition={{ type: "spring", stiffness: 500, damping: 34 }}
                  style={{
                    position: "absolute",
                    inset: 0,
                    borderRadius: 8,
                    background: "color-mix(in srgb, white 14%, var(--surface-2))",
                    border: "1px solid color-mix(in srgb, var(--text-primary) 8%, transparent)",
                    boxShadow: "var(--shadow-sm)",
                    zIndex: 0,
                  }}
                />
              )}
              <span style={{ position: "relative", zIndex: 1 }}>{tab.label}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
