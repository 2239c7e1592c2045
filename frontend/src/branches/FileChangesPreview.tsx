import type { FileChange } from "../bridge/types";
import { groupFileChanges } from "./previewModel";
import { monospace } from "../frame/fonts";

interface FileChangesPreviewProps {
  files: FileChange[];
  loading: boolean;
}

const centred = { textAlign: "center" as const, padding: "18px 0", fontSize: 12.5, color: "var(--text-muted)" };

// The paths a range changes, grouped by kind of change.
export function FileChangesPreview({ files, loading }: FileChangesPreviewProps) {
  if (loading) return <div style={centred}>loading file changes…</div>;
  if (files.length === 0) return <div style={centred}>no file changes</div>;
  return (
    <div
      data-testid="file-changes"
      style={{
        border: "1px solid var(--border)",
        borderRadius: 8,
        background: "var(--surface-0)",
        maxHeight: 200,
        overflowY: "auto",
      }}
    >
      {groupFileChanges(files).map((group, i) => (
        <div
          key={group.status}
          data-testid={`file-group-${group.status}`}
          style={{ padding: "8px 12px", borderTop: i > 0 ? "1px solid var(--border)" : undefined }}
        >
          <div style={{ display: "flex", alignItems: "center", gap: 8, fontSize: 12, color: "var(--text-secondary)" }}>
            <span style={{ width: 6, height: 6, borderRadius: "50%", background: group.color, flexShrink: 0 }} />
            <span>
              {group.heading} ({group.files.length})
            </span>
          </div>
          {group.files.map((file, j) => (
            <div
              key={`${j}:${file.path}`}
              title={file.path}
              style={{
                paddingLeft: 22,
                marginTop: 3,
                fontFamily: monospace,
                fontSize: 12,
                color: "var(--text-primary)",
                whiteSpace: "nowrap",
                overflow: "hidden",
                textOverflow: "ellipsis",
              }}
            >
              {file.path}
            </div>
          ))}
        </div>
      ))}
    </div>
  );
}
