import type { ReactNode } from "react";
import type { BranchInfo, RepoInfo } from "../bridge/types";
import { AppLogo } from "../frame/AppLogo";
import { BranchStatusPills } from "../frame/BranchStatusPills";
import { LearningModeToggle } from "../frame/LearningModeToggle";

interface HeaderProps {
  repo: RepoInfo;
  currentBranchInfo: BranchInfo | null;
  changedFiles: number;
  learningMode: boolean;
  onLearningModeChange: (on: boolean) => void;
  onSwitchRepo: () => void;
  // Filled by the self-update and undo features as they land.
  versionBadge?: ReactNode;
  undoArea?: ReactNode;
  tourButton?: ReactNode;
}

export function Header(p: HeaderProps) {
  return (
    <header
      style={{
        display: "flex",
        alignItems: "center",
        justifyContent: "space-between",
        padding: "10px 20px",
        borderBottom: "1px solid var(--border)",
        background: "var(--surface-1)",
        boxShadow: "var(--shadow-sm)",
        position: "relative",
        zIndex: 2,
      }}
    >
      <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
        <AppLogo size={26} glow />
        {p.versionBadge}
        <div style={{ display: "flex", alignItems: "baseline", gap: 8 }}>
          <span style={{ fontWeight: 700, fontSize: 14 }}>{p.repo.name}</span>
          <span
            data-testid="current-branch"
            style={{
              fontSize: 11,
              fontWeight: 600,
              color: "var(--lane-1)",
              background: "color-mix(in srgb, var(--lane-1) 14%, var(--surface-1))",
              border: "1px solid color-mix(in srgb, var(--lane-1) 40%, transparent)",
              borderRadius: 999,
              padding: "1px 8px",
            }}
          >
            {p.repo.currentBranch}
          </span>
          <BranchStatusPills branch={p.currentBranchInfo} changedFiles={p.changedFiles} />
        </div>
      </div>
      <div style={{ display: "flex", alignItems: "center", gap: 14 }}>
        {p.undoArea}
        <LearningModeToggle value={p.learningMode} onChange={p.onLearningModeChange} />
        {p.tourButton}
        <button
          type="button"
          onClick={p.onSwitchRepo}
          style={{
            border: "1px solid var(--border)",
            background: "none",
            borderRadius: 7,
            padding: "5px 10px",
            color: "var(--text-muted)",
            fontSize: 12.5,
            cursor: "pointer",
          }}
        >
          switch repo
        </button>
      </div>
    </header>
  );
}
