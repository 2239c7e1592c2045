import { AnimatePresence, MotionConfig, motion } from "framer-motion";
import type { ClipboardEvent, CSSProperties } from "react";
import { RunningTime } from "../app/RunningTime";
import { usePrefersReducedMotion } from "../graph";
import type { ActionDetails } from "./actionDetails";
import { DetailsSection } from "./DetailsSection";
import { HashText } from "./HashText";
import { expandShortHashes, fullHashesIn } from "./hashText";
import { monospace } from "../frame/fonts";
import { diagramFor } from "./diagramModel";
import { OperationDiagram } from "./OperationDiagram";

export interface ActionDetailsPanelProps {
  details: ActionDetails | null;
  running: string | null;
  runningLabel: string | null;
}

export const invitationText =
  "run a command to see exactly what it did: a picture of what moved, the command itself, and what changed.";

const fadeIn = { initial: { opacity: 0 }, animate: { opacity: 1 } };

// The right-hand "what happened" column: the running operation, the last one explained,
// or an invitation before the first.
export function ActionDetailsPanel({ details, running, runningLabel }: ActionDetailsPanelProps) {
  // with reduced motion the slides and springs jump to their end; fades stay
  const reducedMotion = usePrefersReducedMotion();
  return (
    <MotionConfig reducedMotion={reducedMotion ? "always" : "never"}>
      <aside
        aria-label="what happened"
        style={{
          width: 296,
          flexShrink: 0,
          boxSizing: "border-box",
          borderLeft: "1px solid var(--border)",
          background: "var(--surface-1)",
          padding: 20,
          overflowY: "auto",
        }}
      >
        <h2
          style={{
            margin: "0 0 16px",
            fontSize: 11,
            textTransform: "uppercase",
            letterSpacing: 0.8,
            color: "var(--text-muted)",
            fontWeight: 600,
          }}
        >
          what happened
        </h2>
        <AnimatePresence mode="wait">
          {running !== null ? (
            <motion.div
              key="running"
              {...fadeIn}
              exit={{ opacity: 0 }}
              style={{ fontSize: 13, color: "var(--text-secondary)" }}
            >
              {runningLabel ?? `running ${running}…`}
              <RunningTime />
            </motion.div>
          ) : details !== null ? (
            <motion.div
              key={`details\n${details.command}\n${details.result}`}
              initial={{ opacity: 0, y: 4 }}
              animate={{ opacity: 1, y: 0 }}
              transition={{ duration: 0.2 }}
            >
              <DetailsView details={details} />
            </motion.div>
          ) : (
            <motion.div key="invitation" {...fadeIn} style={{ fontSize: 13, color: "var(--text-muted)", lineHeight: 1.5 }}>
              {invitationText}
            </motion.div>
          )}
        </AnimatePresence>
      </aside>
    </MotionConfig>
  );
}

function DetailsView({ details }: { details: ActionDetails }) {
  const { labels } = details;
  const diagram = {
    kind: details.kind,
    count: details.count,
    ...labels,
    before: details.before,
    after: details.after,
  };
  // Copying a short hash from here copies the full one.
  const hashes = fullHashesIn([details.command, details.meaning, details.result, ...details.steps, labels.target, labels.from]);
  function copyFullHashes(e: ClipboardEvent<HTMLDivElement>) {
    const selected = window.getSelection()?.toString() ?? "";
    const full = expandShortHashes(selected, hashes);
    if (full === selected) return;
    e.clipboardData.setData("text/plain", full);
    e.preventDefault();
  }
  return (
    <div onCopy={copyFullHashes}>
      {/* kinds without a picture get no empty box */}
      {!details.isError && diagramFor(diagram) !== null && (
        <div
          data-diagram-box=""
          style={{
            display: "flex",
            justifyContent: "center",
            marginBottom: 18,
            padding: "14px 6px",
            background: "var(--surface-0)",
            borderRadius: 12,
            border: "1px solid var(--border)",
          }}
        >
          <OperationDiagram {...diagram} />
        </div>
      )}
      {/* a refusal ran nothing, so it shows no command line */}
      {details.command !== "" && (
        <DetailsSection label="command">
          <div
            style={{
              fontFamily: monospace,
              fontSize: 12.5,
              padding: "8px 10px",
              borderRadius: 7,
              background: "var(--surface-2)",
              border: "1px solid var(--border)",
              color: "var(--text-primary)",
              whiteSpace: "pre-wrap",
              overflowWrap: "anywhere",
            }}
          >
            <HashText text={details.command} />
          </div>
        </DetailsSection>
      )}
      <DetailsSection label="what this does">
        <div style={{ fontSize: 13, color: "var(--text-secondary)", lineHeight: 1.5 }}>
          <HashText text={details.meaning} />
        </div>
      </DetailsSection>
      {details.steps.length > 0 && (
        <DetailsSection label="what happened, step by step">
          <ol style={{ display: "flex", flexDirection: "column", gap: 7, margin: 0, padding: 0, listStyle: "none" }}>
            {details.steps.map((step, i) => (
              <motion.li
                key={i}
                initial={{ opacity: 0, x: -6 }}
                animate={{ opacity: 1, x: 0 }}
                transition={{ delay: i * 0.09, duration: 0.25 }}
                style={{ display: "flex", gap: 8, fontSize: 12.5, color: "var(--text-secondary)", lineHeight: 1.4 }}
              >
                <span style={stepBadge}>{i + 1}</span>
                <span>
                  <HashText text={step} />
                </span>
              </motion.li>
            ))}
          </ol>
        </DetailsSection>
      )}
      {(details.before !== null || details.after !== null) && (
        <DetailsSection label="changed">
          <ChangedRow before={details.before} after={details.after} isError={details.isError} />
        </DetailsSection>
      )}
      <DetailsSection label={details.isError ? "error" : "result"}>
        <div
          data-result=""
          style={{
            fontSize: 13.5,
            fontWeight: 500,
            lineHeight: 1.5,
            color: details.isError ? "var(--danger)" : "var(--text-primary)",
            overflowWrap: "anywhere",
          }}
        >
          <HashText text={details.result} />
        </div>
      </DetailsSection>
    </div>
  );
}

const stepBadge: CSSProperties = {
  width: 16,
  height: 16,
  flexShrink: 0,
  boxSizing: "border-box",
  borderRadius: "50%",
  background: "var(--surface-2)",
  border: "1px solid var(--border)",
  fontSize: 9.5,
  fontWeight: 700,
  color: "var(--text-muted)",
  display: "flex",
  alignItems: "center",
  justifyContent: "center",
};

const stateBox: CSSProperties = {
  flex: "1 1 0",
  minWidth: 0,
  padding: "6px 9px",
  borderRadius: 6,
  fontSize: 11.5,
  fontFamily: monospace,
  whiteSpace: "nowrap",
  overflow: "hidden",
  textOverflow: "ellipsis",
};

function ChangedRow({ before, after, isError }: { before: string | null; after: string | null; isError: boolean }) {
  const accent = isError ? "var(--danger)" : "var(--lane-3)";
  return (
    <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
      <div
        data-state="before"
        title={before ?? "-"}
        style={{ ...stateBox, background: "var(--surface-2)", border: "1px solid var(--border)", color: "var(--text-muted)" }}
      >
        {before ?? "-"}
      </div>
      <svg width={14} height={14} viewBox="0 0 24 24" fill="none" aria-hidden="true" style={{ flexShrink: 0 }}>
        <g style={{ stroke: "var(--text-muted)", strokeWidth: 2, strokeLinecap: "round", strokeLinejoin: "round" }}>
          <path d="M5 12h14" />
          <path d="M13 6l6 6-6 6" />
        </g>
      </svg>
      <div
        data-state="after"
        title={after ?? "-"}
        style={{
          ...stateBox,
          background: `color-mix(in srgb, ${accent} 12%, var(--surface-2))`,
          border: `1px solid color-mix(in srgb, ${accent} 35%, transparent)`,
          color: "var(--text-primary)",
        }}
      >
        {after ?? "-"}
      </div>
    </div>
  );
}
