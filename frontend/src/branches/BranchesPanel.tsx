import { motion } from "framer-motion";
import { type CSSProperties, useState } from "react";
import type { PausedOperation } from "../app/operations";
import type { BranchInfo } from "../bridge/types";
import { trimWhiteSpace } from "../repo/inputs";
import {
  BRANCH_ROW_HEIGHT,
  VISIBLE_BRANCH_ROWS,
  branchNameMessage,
  canCreateBranch,
  currentBranchName,
  integrationSubject,
  effectiveTarget,
  otherBranches,
  pausedIntegrationLine,
} from "./branchesPanelModel";
import { monospace } from "../frame/fonts";

export interface BranchesPanelProps {
  branches: BranchInfo[];
  onSwitch: (name: string) => void;
  onCreate: (name: string, startPoint: string) => void;
  busy: boolean;
  onPickMergeTarget: (target: string) => void;
  onPickRebaseTarget: (target: string) => void;
  mergeBusy: boolean;
  rebaseBusy: boolean;
  touring: boolean;
  // The operation git holds paused, if any: it replaces the pickers.
  paused: PausedOperation | null;
}

const heading: CSSProperties = {
  fontSize: 11,
  textTransform: "uppercase",
  letterSpacing: 0.8,
  color: "var(--text-muted)",
  fontWeight: 600,
  margin: 0,
};
const box: CSSProperties = {
  borderRadius: 10,
  border: "1px solid var(--border)",
  padding: 14,
  background: "var(--surface-1)",
};
const boxTitle: CSSProperties = { fontSize: 13, fontWeight: 600, color: "var(--text-primary)", marginBottom: 6 };
const boxLine: CSSProperties = { fontSize: 12, color: "var(--text-secondary)", margin: "0 0 10px" };
const select: CSSProperties = {
  width: "100%",
  padding: "6px 8px",
  borderRadius: 7,
  border: "1px solid var(--border)",
  background: "var(--surface-0)",
  color: "var(--text-primary)",
  fontFamily: monospace,
  fontSize: 12.5,
};
const gradientButton = {
  padding: "7px 14px",
  border: "none",
  borderRadius: 8,
  background: "linear-gradient(135deg, var(--lane-3), var(--lane-1))",
  color: "white",
  fontSize: 12.5,
  fontWeight: 600,
} as const;

// The branches tab: the list (click to switch), the creation form, and the
// merge and rebase pickers that hand a branch to the merge and rebase flow.
export function BranchesPanel(p: BranchesPanelProps) {
  const [nameField, setNameField] = useState("");
  const [pickedStart, setPickedStart] = useState<string | null>(null);
  const others = otherBranches(p.branches);
  const [mergePick, setMergePick] = useState(() => others[0]?.name ?? "");
  const [rebasePick, setRebasePick] = useState(() => others[0]?.name ?? "");

  const current = currentBranchName(p.branches);
  const subject = integrationSubject(p.branches);
  const startPoint = pickedStart ?? current;
  const mergeTarget = effectiveTarget(mergePick, others);
  const rebaseTarget = effectiveTarget(rebasePick, others);
  const message = branchNameMessage(nameField);
  const creationAllowed = canCreateBranch(nameField, p.busy);
  const pausedLine = pausedIntegrationLine(p.paused, p.branches);

  function submit() {
    if (!canCreateBranch(nameField, p.busy)) return;
    p.onCreate(trimWhiteSpace(nameField), startPoint);
    setNameField("");
    setPickedStart(null);
  }

  return (
    <div data-tour="branches-tab" style={{ padding: 20 }}>
      <h2 style={heading}>branches</h2>
      <p style={{ fontSize: 13, color: "var(--text-secondary)", margin: "6px 0 14px", lineHeight: 1.5 }}>
        click a branch to switch to it. git blocks the switch (nothing is lost) if you have uncommitted changes that
        would conflict with it.
      </p>

      <div
        data-testid="branch-list"
        style={{
          borderRadius: 10,
          border: "1px solid var(--border)",
          overflowY: "auto",
          maxHeight: BRANCH_ROW_HEIGHT * VISIBLE_BRANCH_ROWS,
          marginBottom: 14,
        }}
      >
        {p.branches.map((branch, index) => (
          <BranchRow
            key={branch.name}
            branch={branch}
            first={index === 0}
            busy={p.busy}
            onSwitch={() => p.onSwitch(branch.name)}
          />
        ))}
      </div>

      <div style={box}>
        <div style={boxTitle}>create a new branch</div>
        <input
          type="text"
          aria-label="new branch name"
          placeholder="new-branch-name"
          value={nameField}
          disabled={p.busy}
          onChange={(e) => setNameField(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") submit();
          }}
          style={{
            width: "100%",
            boxSizing: "border-box",
            padding: "7px 10px",
            borderRadius: 7,
            border: `1px solid ${message ? "var(--danger)" : "var(--border)"}`,
            background: "var(--surface-0)",
            color: "var(--text-primary)",
            fontFamily: monospace,
            fontSize: 13,
          }}
        />
        {message && (
          <div role="alert" style={{ color: "var(--danger)", fontSize: 11.5, marginTop: 5 }}>
            {message}
          </div>
        )}
        <label
          style={{ display: "flex", alignItems: "center", gap: 8, margin: "10px 0", fontSize: 12, color: "var(--text-secondary)" }}
        >
          starting from
          <select
            aria-label="starting from"
            value={startPoint}
            disabled={p.busy}
            onChange={(e) => setPickedStart(e.target.value)}
            style={{ ...select, width: "auto", flex: 1 }}
          >
            {p.branches.map((b) => (
              <option key={b.name} value={b.name}>
                {b.isCurrent ? `${b.name} (current)` : b.name}
              </option>
            ))}
          </select>
        </label>
        <motion.button
          type="button"
          disabled={!creationAllowed}
          onClick={submit}
          whileHover={creationAllowed ? { scale: 1.02 } : undefined}
          whileTap={creationAllowed ? { scale: 0.98 } : undefined}
          style={{ ...gradientButton, opacity: creationAllowed ? 1 : 0.5, cursor: creationAllowed ? "pointer" : "default" }}
        >
          create & switch
        </motion.button>
      </div>

      {pausedLine && (
        <p role="status" style={{ ...box, ...boxLine, marginTop: 12, marginBottom: 0 }}>
          {pausedLine}
        </p>
      )}
      {!pausedLine && (others.length > 0 || p.touring) && (
        <div style={{ display: "flex", flexWrap: "wrap", gap: 12, marginTop: 12 }}>
          <div data-tour="merge-picker" style={{ ...box, flex: "1 1 220px" }}>
            <div style={boxTitle}>
              merge into <span style={{ fontFamily: monospace }}>{subject}</span>
            </div>
            <p style={boxLine}>combines another branch's history into {subject}.</p>
            <TargetPicker
              label="branch to merge"
              others={others}
              value={mergeTarget}
              disabled={p.mergeBusy}
              onChange={setMergePick}
            />
            <button
              type="button"
              disabled={p.mergeBusy || !mergeTarget}
              onClick={() => p.onPickMergeTarget(mergeTarget)}
              style={{
                ...gradientButton,
                marginTop: 10,
                opacity: p.mergeBusy || !mergeTarget ? 0.5 : 1,
                cursor: p.mergeBusy || !mergeTarget ? "default" : "pointer",
              }}
            >
              merge
            </button>
          </div>
          <div data-tour="rebase-picker" style={{ ...box, flex: "1 1 220px" }}>
            <div style={boxTitle}>
              rebase <span style={{ fontFamily: monospace }}>{subject}</span> onto
            </div>
            <p style={boxLine}>replays {subject}'s own commits on top of another branch, one at a time.</p>
            <TargetPicker
              label="branch to rebase onto"
              others={others}
              value={rebaseTarget}
              disabled={p.rebaseBusy}
              onChange={setRebasePick}
            />
            <button
              type="button"
              disabled={p.rebaseBusy || !rebaseTarget}
              onClick={() => p.onPickRebaseTarget(rebaseTarget)}
              style={{
                marginTop: 10,
                padding: "7px 14px",
                borderRadius: 8,
                fontSize: 12.5,
                fontWeight: 600,
                color: "var(--lane-4)",
                border: "1px solid var(--lane-4)",
                background: "color-mix(in srgb, var(--lane-4) 12%, var(--surface-1))",
                opacity: p.rebaseBusy || !rebaseTarget ? 0.5 : 1,
                cursor: p.rebaseBusy || !rebaseTarget ? "default" : "pointer",
              }}
            >
              rebase
            </button>
          </div>
        </div>
      )}
    </div>
  );
}

interface BranchRowProps {
  branch: BranchInfo;
  first: boolean;
  busy: boolean;
  onSwitch: () => void;
}

function BranchRow({ branch, first, busy, onSwitch }: BranchRowProps) {
  const current = branch.isCurrent;
  return (
    <button
      type="button"
      data-branch={branch.name}
      disabled={busy || current}
      onClick={onSwitch}
      style={{
        display: "flex",
        alignItems: "center",
        gap: 10,
        width: "100%",
        padding: "10px 14px",
        border: "none",
        borderTop: first ? "none" : "1px solid var(--border)",
        background: current ? "color-mix(in srgb, var(--lane-1) 10%, var(--surface-1))" : "var(--surface-0)",
        color: "var(--text-primary)",
        textAlign: "left",
        cursor: busy || current ? "default" : "pointer",
        opacity: busy && !current ? 0.5 : 1,
      }}
    >
      <span
        aria-hidden
        style={{
          width: 8,
          height: 8,
          borderRadius: "50%",
          flexShrink: 0,
          background: current ? "var(--lane-1)" : "var(--text-muted)",
          boxShadow: current ? "0 0 6px 1px color-mix(in srgb, var(--lane-1) 55%, transparent)" : "none",
        }}
      />
      <span style={{ fontFamily: monospace, fontSize: 13.5, fontWeight: current ? 600 : 500 }}>{branch.name}</span>
      {current && (
        <span
          style={{
            fontSize: 10,
            fontWeight: 700,
            color: "var(--lane-1)",
            background: "color-mix(in srgb, var(--lane-1) 16%, var(--surface-1))",
            border: "1px solid color-mix(in srgb, var(--lane-1) 40%, transparent)",
            borderRadius: 999,
            padding: "1px 7px",
          }}
        >
          current
        </span>
      )}
      {branch.upstream && (
        <span style={{ marginLeft: "auto", fontSize: 11, color: "var(--text-muted)" }}>tracks {branch.upstream}</span>
      )}
    </button>
  );
}

interface TargetPickerProps {
  label: string;
  others: BranchInfo[];
  value: string;
  disabled: boolean;
  onChange: (name: string) => void;
}

function TargetPicker({ label, others, value, disabled, onChange }: TargetPickerProps) {
  const none = others.length === 0;
  return (
    <select
      aria-label={label}
      value={none ? "" : value}
      disabled={disabled || none}
      onChange={(e) => onChange(e.target.value)}
      style={select}
    >
      {none ? (
        <option value="">no other branches yet</option>
      ) : (
        others.map((b) => (
          <option key={b.name} value={b.name}>
            {b.name}
          </option>
        ))
      )}
    </select>
  );
}
