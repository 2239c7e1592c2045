import type { CommitActionContext, CommitSummary } from "../graph/commitActions";
import { moreCommitsText, shortHash, truncateMessage } from "./previewModel";
import { monospace } from "../frame/fonts";

interface CommitRangePreviewProps {
  context: CommitActionContext;
  afterCaption: string;
  listCaption: string;
}

const mono = { fontFamily: monospace };
const caption = { fontSize: 11, color: "var(--text-muted)", marginBottom: 4 };

function CommitBox({ label, commit, style }: { label: string; commit: CommitSummary; style: object }) {
  return (
    <div style={{ flex: 1, minWidth: 0, borderRadius: 8, padding: "8px 10px", ...style }}>
      <div style={caption}>{label}</div>
      <div style={{ fontSize: 12.5, color: "var(--text-primary)" }}>
        <span style={{ ...mono, marginRight: 6 }}>{shortHash(commit.hash)}</span>
        <span title={commit.message}>{truncateMessage(commit.message)}</span>
      </div>
    </div>
  );
}

// The current commit, the commit an operation leads to, and the commits in between.
export function CommitRangePreview({ context, afterCaption, listCaption }: CommitRangePreviewProps) {
  return (
    <div>
      <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
        <CommitBox
          label="now"
          commit={context.head}
          style={{ background: "var(--surface-2)", border: "1px solid var(--border)" }}
        />
        <span aria-hidden="true" style={{ color: "var(--text-muted)" }}>
          →
        </span>
        <CommitBox
          label={afterCaption}
          commit={context.target}
          style={{
            background: "color-mix(in srgb, var(--lane-4) 10%, var(--surface-2))",
            border: "1px solid color-mix(in srgb, var(--lane-4) 35%, transparent)",
          }}
        />
      </div>
      <div style={{ ...caption, marginTop: 12 }}>{listCaption}</div>
      <div
        data-testid="affected-commits"
        style={{ border: "1px solid var(--border)", borderRadius: 8, maxHeight: 130, overflowY: "auto", padding: "4px 0" }}
      >
        {context.affected.map((commit) => (
          <div
            key={commit.hash}
            style={{
              display: "flex",
              gap: 8,
              padding: "3px 10px",
              fontSize: 12.5,
              whiteSpace: "nowrap",
              overflow: "hidden",
              textOverflow: "ellipsis",
            }}
          >
            <span style={{ ...mono, color: "var(--text-muted)", flexShrink: 0 }}>{shortHash(commit.hash)}</span>
            <span style={{ overflow: "hidden", textOverflow: "ellipsis" }}>{commit.message}</span>
          </div>
        ))}
        {context.affectedMore > 0 && (
          <div style={{ padding: "3px 10px", fontSize: 12, color: "var(--text-muted)" }}>
            {moreCommitsText(context.affectedMore)}
          </div>
        )}
      </div>
    </div>
  );
}
