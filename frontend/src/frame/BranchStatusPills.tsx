import type { BranchInfo } from "../bridge/types";
import { syncPills, workingTreePill } from "./branchStatus";
import { StatusPill } from "./StatusPill";

interface BranchStatusPillsProps {
  branch: BranchInfo | null;
  changedFiles: number;
}

export function BranchStatusPills({ branch, changedFiles }: BranchStatusPillsProps) {
  if (!branch) return null;
  const pills = [...syncPills(branch), workingTreePill(changedFiles)];
  return (
    <div data-tour="branch-status" style={{ display: "flex", alignItems: "center", gap: 6 }}>
      {pills.map((pill) => (
        <StatusPill key={pill.label} {...pill} />
      ))}
    </div>
  );
}
