// Stand-ins for the git-missing and open screens until their real components
// land; they take the same properties, so swapping them is a one-line import
// change in App.

import { AppLogo } from "../frame/AppLogo";

export interface GitMissingScreenProps {
  onRetry: () => void;
}

export function GitMissingScreen({ onRetry }: GitMissingScreenProps) {
  return (
    <div style={centred}>
      <AppLogo size={40} />
      <p style={{ color: "var(--text-secondary)" }}>git isn't installed</p>
      <button type="button" onClick={onRetry}>
        i installed it, check again
      </button>
    </div>
  );
}

export interface OpenRepoScreenProps {
  opening: boolean;
  openError: string | null;
  showManualInput: boolean;
  pathInput: string;
  onBrowse: () => void;
  onToggleManualInput: () => void;
  onPathInputChange: (text: string) => void;
  onManualOpen: () => void;
  notGitFolderPath: string | null;
  initRemoteUrl: string;
  onInitRemoteUrlChange: (text: string) => void;
  onInit: () => void;
  onCancelInit: () => void;
  showCloneInput: boolean;
  onToggleCloneInput: () => void;
  cloneUrl: string;
  onCloneUrlChange: (text: string) => void;
  onClone: () => void;
  cloning: boolean;
}

export function OpenRepoScreen(p: OpenRepoScreenProps) {
  const busy = p.opening || p.cloning;
  return (
    <div style={centred}>
      <AppLogo size={44} />
      <button type="button" disabled={busy} onClick={p.onBrowse}>
        {p.opening ? "opening…" : "choose a folder"}
      </button>
      <button type="button" onClick={p.onToggleManualInput}>
        {p.showManualInput ? "hide" : "or paste a path instead"}
      </button>
      {p.showManualInput && (
        <div style={{ display: "flex", gap: 6 }}>
          <input
            aria-label="repository path"
            value={p.pathInput}
            onChange={(e) => p.onPathInputChange(e.target.value)}
            onKeyDown={(e) => e.key === "Enter" && !busy && p.onManualOpen()}
            style={{ fontFamily: "ui-monospace, monospace" }}
          />
          <button type="button" disabled={busy} onClick={p.onManualOpen}>
            open
          </button>
        </div>
      )}
      {p.notGitFolderPath && (
        <div style={{ display: "flex", gap: 6 }}>
          <button type="button" disabled={busy} onClick={p.onInit}>
            initialize repository
          </button>
          <button type="button" onClick={p.onCancelInit}>
            cancel
          </button>
        </div>
      )}
      {p.openError && <p style={{ color: "var(--danger)" }}>{p.openError}</p>}
    </div>
  );
}

const centred = {
  height: "100%",
  display: "flex",
  flexDirection: "column" as const,
  alignItems: "center",
  justifyContent: "center",
  gap: 12,
};
