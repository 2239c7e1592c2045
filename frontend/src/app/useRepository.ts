import { useRef, useState } from "react";
import { ipcApi } from "../bridge/ipcApi";
import { releaseMemory } from "../bridge/shellPlugins";
import type { BranchInfo, CommitGraphData, FileStatus, GitIdentity, PausedState, RepoInfo, StashInfo } from "../bridge/types";
import { reuseUnchanged } from "../graph/reuseUnchanged";
import { emptyGraph, graphPageSize } from "./constants";

interface RepositoryEvents {
  // Entering a repository: reset the per-repository views (tab, open file,
  // flows) before anything is loaded.
  onEnter: () => void;
  // The tour has just been marked as offered: open the offer.
  onTourOffer: () => void;
  // What git holds paused, read with every load of the lists.
  onPausedState?: (state: PausedState) => void;
}

// The current repository and its loaded lists: entering, reloading, paging
// the history and leaving.
export function useRepository(events: RepositoryEvents) {
  const [repo, setRepo] = useState<RepoInfo | null>(null);
  const [graph, setGraph] = useState<CommitGraphData>(emptyGraph);
  // The graph as last stored, for merging the next answer into it the moment
  // it arrives: the answer's own copies of unchanged commits are then let go
  // before anything else runs.
  const shownGraph = useRef<CommitGraphData>(emptyGraph);
  const [graphLimit, setGraphLimit] = useState(graphPageSize);
  const [loadingMore, setLoadingMore] = useState(false);
  const [statusFiles, setStatusFiles] = useState<FileStatus[]>([]);
  const [branches, setBranches] = useState<BranchInfo[]>([]);
  const [stashes, setStashes] = useState<StashInfo[]>([]);
  const [gitIdentity, setGitIdentity] = useState<GitIdentity | null>(null);
  // False from entering a repository until its first history answer, so an
  // empty graph is told apart from one still loading.
  const [graphLoaded, setGraphLoaded] = useState(false);

  // Which repository answers belong to. Bumped whenever the current
  // repository changes, so an answer for one that was left (or left and
  // entered again) is dropped instead of written into the new one's lists.
  const repoEpoch = useRef(0);
  const repoPathRef = useRef<string | null>(null);
  const loadingMoreRef = useRef(false);
  // Reads can answer out of order (a reload whose history walk was slow ends
  // after a later one): every read is numbered when it starts, and a list is
  // only written from a read newer than the one it shows, so a late answer
  // never puts back what a later read already replaced.
  const readsStarted = useRef(0);
  const shownFrom = useRef({ graph: 0, status: 0, lists: 0 });
  const isNewest = (list: "graph" | "status" | "lists", read: number) => {
    if (read < shownFrom.current[list]) return false;
    shownFrom.current[list] = read;
    return true;
  };

  function makeCurrent(info: RepoInfo | null) {
    repoEpoch.current += 1;
    repoPathRef.current = info?.path ?? null;
    setRepo(info);
    forgetLists();
  }

  // Nothing of the previous repository may show in the next one, not even
  // for the moment before the new lists arrive; leaving also lets a long
  // history go.
  function forgetLists() {
    showGraph(emptyGraph);
    setGraphLoaded(false);
    setStatusFiles([]);
    setBranches([]);
    setStashes([]);
    setGitIdentity(null);
  }
  function showGraph(answer: CommitGraphData): CommitGraphData {
    shownGraph.current = reuseUnchanged(shownGraph.current, answer);
    setGraph(shownGraph.current);
    return shownGraph.current;
  }
  const stillCurrent = (epoch: number, path: string) => repoEpoch.current === epoch && repoPathRef.current === path;

  async function refreshRepo(path: string, limit: number = graphLimit): Promise<CommitGraphData> {
    const epoch = repoEpoch.current;
    const read = ++readsStarted.current;
    const [loadedGraph, files, branchList, stashList, paused] = await Promise.all([
      ipcApi.commitGraph(path, limit),
      ipcApi.status(path),
      ipcApi.listBranches(path),
      ipcApi.listStashes(path),
      // A failed look leaves the panel as it is.
      ipcApi.pausedOperation(path).catch(() => null),
    ]);
    if (!stillCurrent(epoch, path)) return loadedGraph;
    if (isNewest("status", read)) setStatusFiles(files);
    // A later reload has written every list already.
    if (!isNewest("lists", read)) return shownGraph.current;
    const shown = isNewest("graph", read) ? showGraph(loadedGraph) : shownGraph.current;
    setGraphLoaded(true);
    setBranches(branchList);
    setStashes(stashList);
    if (paused) events.onPausedState?.(paused);
    const current = branchList.find((b) => b.isCurrent);
    if (current) {
      setRepo((r) => (r && r.path === path && r.currentBranch !== current.name ? { ...r, currentBranch: current.name } : r));
    }
    return shown;
  }
  // Reads the file list alone again (after staging or discarding a file); an
  // answer for a repository that is no longer current is dropped.
  async function reloadStatus(path: string): Promise<void> {
    const epoch = repoEpoch.current;
    const read = ++readsStarted.current;
    const files = await ipcApi.status(path);
    if (stillCurrent(epoch, path) && isNewest("status", read)) setStatusFiles(files);
  }

  // The latest refreshRepo, for code armed in an earlier render (the change
  // polling), so it reloads with the current page size.
  const refreshRef = useRef(refreshRepo);
  refreshRef.current = refreshRepo;

  async function loadMoreCommits() {
    if (!repo || loadingMoreRef.current || !graph.hasMore) return;
    const path = repo.path;
    const epoch = repoEpoch.current;
    const limit = graphLimit + graphPageSize;
    loadingMoreRef.current = true;
    setLoadingMore(true);
    try {
      const read = ++readsStarted.current;
      const more = await ipcApi.commitGraph(path, limit);
      // A page overtaken by a reload is dropped; the next scroll asks again.
      if (stillCurrent(epoch, path) && isNewest("graph", read)) {
        showGraph(more);
        setGraphLimit(limit);
      }
    } finally {
      loadingMoreRef.current = false;
      setLoadingMore(false);
    }
  }

  function loadIdentity(path: string) {
    const epoch = repoEpoch.current;
    ipcApi.checkGitIdentity(path).then(
      (identity) => stillCurrent(epoch, path) && setGitIdentity(identity),
      () => stillCurrent(epoch, path) && setGitIdentity(null),
    );
  }

  async function enterRepo(info: RepoInfo) {
    makeCurrent(info);
    setGraphLimit(graphPageSize);
    events.onEnter();
    const epoch = repoEpoch.current;
    try {
      await refreshRepo(info.path, graphPageSize);
    } catch (e) {
      if (!stillCurrent(epoch, info.path)) return;
      // Nothing of this repository could be read: back to the open screen,
      // which shows the reason, rather than a main screen with stale lists.
      makeCurrent(null);
      throw e;
    }
    if (!stillCurrent(epoch, info.path)) return;
    loadIdentity(info.path);
    try {
      if (!(await ipcApi.checkTourOffered())) {
        await ipcApi.markTourOffered();
        if (stillCurrent(epoch, info.path)) events.onTourOffer();
      }
    } catch {
      // The tour is simply not offered; the repository itself is fine.
    }
  }

  // Called by the identity form once it has saved.
  function reloadIdentity() {
    if (repo) loadIdentity(repo.path);
  }

  // "switch repo"
  function leaveRepo() {
    makeCurrent(null);
    releaseMemory();
  }

  return {
    repo,
    graph,
    graphLoaded,
    graphLimit,
    loadingMore,
    statusFiles,
    setStatusFiles,
    branches,
    stashes,
    gitIdentity,
    refreshRepo,
    refreshRef,
    reloadStatus,
    loadMoreCommits,
    enterRepo,
    reloadIdentity,
    leaveRepo,
  };
}
