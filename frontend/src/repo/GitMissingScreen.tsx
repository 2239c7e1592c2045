// Shown instead of everything else while git cannot be run.
import { openExternalUrl } from "../bridge/shellPlugins";
import { AppLogo } from "../frame/AppLogo";
import { gitDownloadUrl } from "./settings";
import { outlinedButton, primaryButton } from "./styles";

export function GitMissingScreen({ onRetry }: { onRetry: () => void }) {
  return (
    <div
      style={{
        height: "100%",
        minHeight: "100vh",
        boxSizing: "border-box",
        padding: 40,
        background: "var(--surface-0)",
        color: "var(--text-primary)",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
      }}
    >
      <div style={{ maxWidth: 380, textAlign: "center", display: "flex", flexDirection: "column", alignItems: "center" }}>
        <AppLogo size={40} />
        <h1 style={{ fontSize: 19, margin: "16px 0 8px" }}>git isn't installed</h1>
        <p style={{ fontSize: 13.5, color: "var(--text-secondary)", lineHeight: 1.6, margin: "0 0 20px" }}>
          Vostrel runs the real git on your machine, so it needs git installed first. install it, then come back here.
        </p>
        <div style={{ display: "flex", gap: 10 }}>
          <button
            type="button"
            style={{ ...primaryButton, padding: "9px 16px", fontSize: 13 }}
            onClick={() => void openExternalUrl(gitDownloadUrl).catch(() => undefined)}
          >
            get git
          </button>
          <button
            type="button"
            style={{ ...outlinedButton("var(--border)"), padding: "9px 16px", fontSize: 13 }}
            onClick={onRetry}
          >
            i installed it, check again
          </button>
        </div>
      </div>
    </div>
  );
}
