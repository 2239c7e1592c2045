import type { CommitGraphData } from "../bridge/types";

export const graphPageSize = 30;

export const emptyGraph: CommitGraphData = { laneCount: 0, hasMore: false, commits: [], edges: [] };

// Local-storage keys of an older tour marker, removed at every start.
export const retiredStorageKeys = ["vostrel:tourOffered", "vostrel:tourOffered:v2"] as const;
