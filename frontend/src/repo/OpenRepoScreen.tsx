// The start screen without a repository: choose or type a folder, clone a URL,
// or set up a repository in a folder that has none. Every value and action
// comes from the root component.
import { AnimatePresence, motion, type MotionStyle } from "framer-motion";
import type { CSSProperties, KeyboardEvent, ReactNode } from "react";
import { openExternalUrl } from "../bridge/shellPlugins";
import { useAfterFirstPaint } from "../frame/afterFirstPaint";
import { AppLogo } from "../frame/AppLogo";
import { monospace } from "../frame/fonts";
import { ArrowUpRightIcon, BranchIcon, FolderIcon } from "./icons";
import { isBlank } from "./inputs";
import { openScreenFeatures } from "./openScreenData";
import { FloatingArtBox, OpenScreenBackdrop } from "./OpenScreenBackdrop";
import { exampleRemoteUrl, productWebsiteUrl } from "./settings";
import { outlinedButton, primaryButton, textField, whenDisabled } from "./styles";
import { WelcomeArt } from "./WelcomeArt";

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

const foldIn = {
  initial: { opacity: 0, height: 0 },
  animate: { opacity: 1, height: "auto" },
  exit: { opacity: 0, height: 0 },
  transition: { duration: 0.18 },
  style: { overflow: "hidden" },
} as const;

const riseIn = {
  initial: { opacity: 0, y: 4 },
  animate: { opacity: 1, y: 0 },
  exit: { opacity: 0, y: 4 },
  transition: { duration: 0.18 },
} as const;

function onEnter(action: () => void) {
  return (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter") {
      event.preventDefault();
      action();
    }
  };
}

function BigButton(props: { busy: boolean; style: CSSProperties; onClick: () => void; children: ReactNode }) {
  return (
    <motion.button
      type="button"
      disabled={props.busy}
      onClick={props.onClick}
      whileHover={props.busy ? undefined : { scale: 1.02 }}
      whileTap={props.busy ? undefined : { scale: 0.98 }}
      style={{
        display: "inline-flex",
        alignItems: "center",
        gap: 8,
        padding: "11px 18px",
        fontSize: 14,
        ...props.style,
        ...whenDisabled(props.busy, 0.7),
      } as MotionStyle}
    >
      {props.children}
    </motion.button>
  );
}

export function OpenRepoScreen(p: OpenRepoScreenProps) {
  const busy = p.opening || p.cloning;
  const cloneDisabled = busy || isBlank(p.cloneUrl);
  const openDisabled = busy || isBlank(p.pathInput);
  const clone = () => {
    if (!cloneDisabled) p.onClone();
  };
  const manualOpen = () => {
    if (!openDisabled) p.onManualOpen();
  };
  const init = () => {
    if (!busy) p.onInit();
  };
  // Every line, glow, node and spark of the drawing starts invisible, so it
  // joins once the rest of the screen has been painted.
  const artJoined = useAfterFirstPaint();

  return (
    <div style={{ position: "relative", height: "100vh", overflow: "hidden", background: "var(--surface-0)", color: "var(--text-primary)" }}>
      <OpenScreenBackdrop />
      <div style={{ position: "relative", height: "100%", overflowY: "auto", boxSizing: "border-box", padding: "48px 40px", display: "flex" }}>
        <div
          style={{
            margin: "auto",
            display: "flex",
            flexWrap: "wrap",
            justifyContent: "center",
            alignItems: "center",
            gap: 56,
            maxWidth: 960,
            width: "100%",
          }}
        >
          <div style={{ flex: "1 1 420px", maxWidth: 460, display: "flex", flexDirection: "column" }}>
            <div style={{ display: "flex", alignItems: "center", gap: 12, marginBottom: 16 }}>
              <AppLogo size={44} />
              <h1
                style={{
                  margin: 0,
                  fontSize: 28,
                  fontWeight: 700,
                  letterSpacing: -0.5,
                  background: "linear-gradient(90deg, var(--text-primary), var(--text-secondary))",
                  WebkitBackgroundClip: "text",
                  backgroundClip: "text",
                  WebkitTextFillColor: "transparent",
                  color: "transparent",
                }}
              >
                Vostrel
              </h1>
            </div>
            <p style={{ margin: "0 0 22px", fontSize: 15, color: "var(--text-secondary)", lineHeight: 1.55, maxWidth: 400 }}>
              A git client that explains what it's doing. open a folder, clone a repository, or start a brand new one.
            </p>

            <div style={{ display: "flex", gap: 10, flexWrap: "wrap" }}>
              <BigButton busy={busy} onClick={p.onBrowse} style={primaryButton}>
                <FolderIcon />
                {p.opening ? "opening…" : "choose a folder"}
              </BigButton>
              <BigButton
                busy={busy}
                onClick={p.onToggleCloneInput}
                style={{
                  ...outlinedButton("var(--border-strong)"),
                  background: p.showCloneInput ? "var(--surface-2)" : "var(--surface-1)",
                }}
              >
                <BranchIcon />
                clone from a URL
              </BigButton>
            </div>

            <AnimatePresence initial={false}>
              {p.showCloneInput && (
                <motion.div key="clone" {...foldIn}>
                  <div style={{ display: "flex", gap: 8, paddingTop: 12 }}>
                    <input
                      aria-label="repository URL"
                      autoFocus
                      value={p.cloneUrl}
                      placeholder={exampleRemoteUrl}
                      onChange={(e) => p.onCloneUrlChange(e.target.value)}
                      onKeyDown={onEnter(clone)}
                      style={{ ...textField, flex: 1, fontFamily: monospace }}
                    />
                    <button
                      type="button"
                      disabled={cloneDisabled}
                      onClick={clone}
                      style={{ ...primaryButton, padding: "8px 14px", fontSize: 13, ...whenDisabled(cloneDisabled, 0.6) }}
                    >
                      {p.cloning ? "cloning…" : "clone"}
                    </button>
                  </div>
                  <div style={{ fontSize: 11.5, color: "var(--text-muted)", marginTop: 6 }}>
                    you'll be asked where to put it. Vostrel creates a new folder there for the repo.
                  </div>
                </motion.div>
              )}
            </AnimatePresence>

            <button
              type="button"
              onClick={p.onToggleManualInput}
              style={{
                alignSelf: "flex-start",
                marginTop: 14,
                padding: 0,
                background: "none",
                border: "none",
                color: "var(--text-muted)",
                textDecoration: "underline",
                fontSize: 12.5,
                cursor: "pointer",
              }}
            >
              {p.showManualInput ? "hide" : "or paste a path instead"}
            </button>

            <AnimatePresence initial={false}>
              {p.showManualInput && (
                <motion.div key="path" {...foldIn}>
                  <div style={{ display: "flex", gap: 8, paddingTop: 10 }}>
                    <input
                      aria-label="repository path"
                      // Asking for the field means wanting to type in it.
                      autoFocus
                      value={p.pathInput}
                      placeholder="/path/to/repo"
                      onChange={(e) => p.onPathInputChange(e.target.value)}
                      onKeyDown={onEnter(manualOpen)}
                      style={{ ...textField, flex: 1 }}
                    />
                    <button
                      type="button"
                      disabled={openDisabled}
                      onClick={manualOpen}
                      style={{ ...outlinedButton("var(--border)"), padding: "8px 14px", fontSize: 13, ...whenDisabled(openDisabled, 0.45) }}
                    >
                      open
                    </button>
                  </div>
                </motion.div>
              )}
            </AnimatePresence>

            <AnimatePresence initial={false}>
              {p.notGitFolderPath && (
                <motion.div
                  key="init"
                  role="region"
                  aria-label="initialise a repository"
                  {...riseIn}
                  style={{
                    marginTop: 14,
                    padding: 14,
                    borderRadius: 10,
                    border: "1px solid var(--border)",
                    background: "var(--surface-1)",
                    display: "flex",
                    flexDirection: "column",
                    gap: 8,
                  }}
                >
                  <div style={{ fontSize: 13, fontWeight: 600 }}>that folder isn't a git repository yet</div>
                  <div
                    title={p.notGitFolderPath}
                    style={{
                      fontFamily: monospace,
                      fontSize: 12,
                      color: "var(--text-secondary)",
                      whiteSpace: "nowrap",
                      overflow: "hidden",
                      textOverflow: "ellipsis",
                    }}
                  >
                    {p.notGitFolderPath}
                  </div>
                  <div style={{ fontSize: 12.5, color: "var(--text-secondary)" }}>
                    set one up here, optionally link a remote now (or skip this and add one later):
                  </div>
                  <input
                    aria-label="remote URL"
                    value={p.initRemoteUrl}
                    placeholder={`remote URL (optional), e.g. ${exampleRemoteUrl}`}
                    onChange={(e) => p.onInitRemoteUrlChange(e.target.value)}
                    onKeyDown={onEnter(init)}
                    style={{ ...textField, width: "100%", boxSizing: "border-box", fontFamily: monospace }}
                  />
                  <div style={{ display: "flex", gap: 8 }}>
                    <button
                      type="button"
                      disabled={busy}
                      onClick={init}
                      style={{ ...primaryButton, flex: 1, padding: "8px 14px", fontSize: 13, ...whenDisabled(busy, 0.6) }}
                    >
                      {p.opening ? "setting up…" : "initialize repository"}
                    </button>
                    <button
                      type="button"
                      disabled={busy}
                      onClick={p.onCancelInit}
                      style={{
                        ...outlinedButton("var(--border)"),
                        color: "var(--text-muted)",
                        padding: "8px 14px",
                        fontSize: 13,
                        ...whenDisabled(busy, 0.6),
                      }}
                    >
                      cancel
                    </button>
                  </div>
                </motion.div>
              )}
            </AnimatePresence>

            <AnimatePresence initial={false}>
              {p.openError && (
                <motion.div
                  key="error"
                  role="alert"
                  {...riseIn}
                  style={{
                    marginTop: 14,
                    padding: "10px 12px",
                    borderRadius: 8,
                    fontSize: 12.5,
                    whiteSpace: "pre-wrap",
                    wordBreak: "break-word",
                    color: "var(--danger)",
                    background: "color-mix(in srgb, var(--danger) 12%, transparent)",
                    border: "1px solid color-mix(in srgb, var(--danger) 35%, transparent)",
                  }}
                >
                  {p.openError}
                </motion.div>
              )}
            </AnimatePresence>

            <ul style={{ listStyle: "none", padding: 0, margin: "30px 0 0", display: "flex", flexDirection: "column", gap: 9 }}>
              {openScreenFeatures.map((feature) => (
                <li key={feature.text} style={{ display: "flex", alignItems: "center", gap: 10, fontSize: 12.5, color: "var(--text-secondary)" }}>
                  <span
                    aria-hidden="true"
                    style={{
                      width: 6,
                      height: 6,
                      borderRadius: "50%",
                      flexShrink: 0,
                      background: feature.color,
                      boxShadow: `0 0 8px ${feature.color}`,
                    }}
                  />
                  {feature.text}
                </li>
              ))}
            </ul>
            <div style={{ marginTop: 18, fontSize: 11.5, color: "var(--text-muted)" }}>
              everything runs locally: your code leaves your machine only when you push it to a remote.
            </div>
            <button
              type="button"
              onClick={() => void openExternalUrl(productWebsiteUrl).catch(() => undefined)}
              style={{
                alignSelf: "flex-start",
                marginTop: 8,
                padding: 0,
                background: "none",
                border: "none",
                color: "var(--lane-1)",
                fontSize: 11.5,
                fontWeight: 500,
                cursor: "pointer",
                display: "inline-flex",
                alignItems: "center",
                gap: 4,
              }}
            >
              {productWebsiteUrl.replace(/^https:\/\//, "")}
              <ArrowUpRightIcon />
            </button>
          </div>

          <FloatingArtBox>{artJoined && <WelcomeArt />}</FloatingArtBox>
        </div>
      </div>
    </div>
  );
}
