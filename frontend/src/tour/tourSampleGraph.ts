import type { CommitGraphData, GraphCommit } from "../bridge/types";

const sample: [hash: string, parent: string | null, date: string, message: string, refs: string[], onRemote: boolean][] = [
  ["f4a9c21", "8e21bd4", "2h ago", "add login validation", ["HEAD -> main"], false],
  ["8e21bd4", "3c9a012", "yesterday", "fix navbar spacing", [], false],
  ["3c9a012", "b71e5f0", "2 days ago", "update dependencies", ["origin/main"], true],
  ["b71e5f0", "1a2b3c4", "3 days ago", "add dark mode toggle", [], true],
  ["1a2b3c4", null, "a week ago", "initial commit", [], true],
];

const commits: GraphCommit[] = sample.map(([hash, parent, date, message, refs, onRemote], row) => ({
  hash,
  parents: parent ? [parent] : [],
  author: "you",
  date,
  message,
  refs,
  lane: 0,
  row,
  onRemote,
}));

// The history shown while touring a repository that has no commits yet.
export const TourSampleGraph: CommitGraphData = {
  laneCount: 1,
  hasMore: false,
  commits,
  edges: commits.slice(0, -1).map((c, row) => ({
    from: c.hash,
    to: c.parents[0],
    fromLane: 0,
    fromRow: row,
    toLane: 0,
    toRow: row + 1,
  })),
};
