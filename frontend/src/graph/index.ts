export { CommitGraphView, type CommitGraphViewProps } from "./CommitGraphView";
export { buildCommitActionContext, commitActionContextIn, menuAllowed, type CommitActionContext, type CommitActionKind } from "./commitActions";
export { commitOfRef, isHeadCommit, parseRefLabel } from "./refs";
export { usePrefersReducedMotion } from "./usePrefersReducedMotion";
