import { type ReactNode, useState } from "react";

interface PreviewTabsProps {
  commitsContent: ReactNode;
  filesContent: ReactNode;
  filesCount: number;
}

type PreviewTab = "commits" | "files";

const raised = {
  background: "color-mix(in srgb, white 14%, var(--surface-2))",
  border: "1px solid color-mix(in srgb, var(--text-primary) 8%, transparent)",
  boxShadow: "var(--shadow-sm)",
  color: "var(--text-primary)",
  fontWeight: 600,
};
const flat = { background: "none", border: "1px solid transparent", color: "var(--text-muted)", fontWeight: 500 };

// A two-tab switch between a preview's commits and its changed files.
export function PreviewTabs({ commitsContent, filesContent, filesCount }: PreviewTabsProps) {
  const [tab, setTab] = useState<PreviewTab>("commits");
  const button = (key: PreviewTab, label: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === key}
      onClick={() => setTab(key)}
      style={{ padding: "4px 12px", borderRadius: 6, fontSize: 12, cursor: "pointer", ...(tab === key ? raised : flat) }}
    >
      {label}
    </button>
  );
  return (
    <div>
      <div
        role="tablist"
        style={{ display: "inline-flex", gap: 2, padding: 2, borderRadius: 8, background: "var(--surface-2)", marginBottom: 12 }}
      >
        {button("commits", "commits")}
        {button("files", filesCount > 0 ? `files (${filesCount})` : "files")}
      </div>
      <div role="tabpanel">{tab === "commits" ? commitsContent : filesContent}</div>
    </div>
  );
}
