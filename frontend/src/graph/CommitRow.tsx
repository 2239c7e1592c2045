import { AnimatePresence, motion } from "framer-motion";
import { memo, useRef } from "react";
import { useDecorMotion } from "../frame/decorClock";
import { easeInOut } from "../frame/steppedAnimation";
import type { GraphCommit } from "../bridge/types";
import type { CommitActionKind } from "./commitActions";
import {
  GRAPH_DOT_RADIUS,
  GRAPH_MERGE_DOT_SIZE,
  GRAPH_ROW_HEIGHT,
  GRAPH_ROW_MAX_REFS,
  GRAPH_ROW_Y0,
  laneColor,
  laneX,
} from "./geometry";
import { OverflowChip } from "./GraphHeader";
import { isHeadCommit, parseRefLabel, splitOverflow } from "./refs";
import { RowMenu } from "./RowMenu";
import { monospace } from "../frame/fonts";

export interface CommitRowProps {
  commit: GraphCommit;
  width: number;
  textX: number;
  textWidth: number;
  isHead: boolean;
  focused: boolean;
  inLineage: boolean;
  hovered: boolean;
  menuAllowed: boolean;
  menuOpen: boolean;
  fresh: boolean; // new in this graph: fades in
  reducedMotion: boolean;
  onEnter: (hash: string) => void;
  onLeave: (hash: string) => void;
  onToggleMenu: (hash: string) => void;
  onPick: (kind: CommitActionKind, commit: GraphCommit) => void;
  // Set on the row of a commit that the graph no longer holds: it leaves the
  // way rows come in, then reports that it is gone.
  onLeft?: (hash: string) => void;
}

const HALO_RADIUS = GRAPH_DOT_RADIUS + 5;

// Focus and lineage changes fade in 0.15 s.
const lineageFade = "opacity 0.15s, transform 0.15s";

// Grows to 1.6 times its size while fading from 0.55 to nothing, every 2.2 s,
// on the decorative clock (which stops with the window).
const HALO_PULSE_MS = 2200;

export interface HaloLook {
  scale: number;
  opacity: number;
}

export function haloAt(elapsedMs: number): HaloLook {
  const t = easeInOut((elapsedMs % HALO_PULSE_MS) / HALO_PULSE_MS);
  return { scale: 1 + 0.6 * t, opacity: 0.55 * (1 - t) };
}

// Each frame the page shows costs a repaint and a copy of the window (about
// 4 ms of the two processes without a GPU, whatever its size), so the halo is
// redrawn only when it has changed by a step the eye cannot pick out of a
// glide: its edge 0.4 px further out, or its opacity three hundredths lower.
// In the middle of the pulse, where the ring moves fastest, that is every
// other frame of the clock; near its ends, where the ring hardly moves, fewer.
// About six redraws a second in all, against ten at a quarter pixel.
const HALO_MIN_GROWTH_PX = 0.4;
const HALO_MIN_FADE = 0.03;

export function haloLooksDifferent(shown: HaloLook | null, next: HaloLook): boolean {
  if (shown === null) return true;
  return (
    Math.abs(next.scale - shown.scale) * HALO_RADIUS >= HALO_MIN_GROWTH_PX ||
    Math.abs(next.opacity - shown.opacity) >= HALO_MIN_FADE
  );
}

function HeadHalo({ color, reducedMotion }: { color: string; reducedMotion: boolean }) {
  const ref = useRef<HTMLDivElement>(null);
  const shown = useRef<HaloLook | null>(null);
  useDecorMotion((elapsed) => {
    const look = haloAt(elapsed);
    if (!ref.current || !haloLooksDifferent(shown.current, look)) return;
    shown.current = look;
    ref.current.style.transform = `scale(${look.scale.toFixed(4)})`;
    ref.current.style.opacity = look.opacity.toFixed(3);
  }, !reducedMotion);
  return (
    <div
      ref={ref}
      data-testid="head-halo"
      data-still={reducedMotion ? "true" : "false"}
      style={{
        position: "absolute",
        left: -HALO_RADIUS,
        top: -HALO_RADIUS,
        width: HALO_RADIUS * 2,
        height: HALO_RADIUS * 2,
        boxSizing: "border-box",
        borderRadius: "50%",
        border: `2px solid ${color}`,
        pointerEvents: "none",
        opacity: reducedMotion ? 0.6 : 0.55,
        transform: "scale(1)",
      }}
    />
  );
}

function CommitDot({ commit, color, inLineage }: { commit: GraphCommit; color: string; inLineage: boolean }) {
  const merge = commit.parents.length > 1;
  const size = merge ? GRAPH_MERGE_DOT_SIZE : GRAPH_DOT_RADIUS * 2;
  const look = commit.onRemote
    ? {
        background: `radial-gradient(circle at 32% 30%, color-mix(in srgb, ${color} 45%, white), ${color})`,
        border: "2px solid var(--surface-0)",
        boxShadow: `0 0 10px color-mix(in srgb, ${color} 55%, transparent)`,
        outline: merge ? `2px solid ${color}` : undefined,
      }
    : { background: "var(--surface-0)", border: `2px dashed ${color}` };
  // Dimmed out of the lineage; a CSS transition (no per-row animation state)
  // since every row that scrolls into view has one.
  const scale = inLineage ? 1 : 0.88;
  return (
    <div
      data-testid="commit-dot"
      title={commit.onRemote ? commit.hash : `${commit.hash} (not pushed yet)`}
      style={{
        position: "absolute",
        left: -size / 2,
        top: -size / 2,
        width: size,
        height: size,
        boxSizing: "border-box",
        borderRadius: merge ? 4 : "50%",
        transform: merge ? `scale(${scale}) rotate(45deg)` : `scale(${scale})`,
        opacity: inLineage ? 1 : 0.28,
        transition: lineageFade,
        ...look,
      }}
    />
  );
}

function RefBadges({ refs, color }: { refs: string[]; color: string }) {
  const { shown, hidden } = splitOverflow(refs, GRAPH_ROW_MAX_REFS);
  return (
    <>
      {shown.map((ref) => {
        const { label, head } = parseRefLabel(ref);
        return (
          <motion.span
            key={ref}
            layoutId={`ref-${ref}`}
            transition={{ type: "spring", stiffness: 340, damping: 22 }}
            style={{
              flexShrink: 0,
              padding: "1px 7px",
              borderRadius: 6,
              fontSize: 11,
              fontWeight: 600,
              color: head ? "white" : color,
              background: head ? color : `color-mix(in srgb, ${color} 16%, transparent)`,
            }}
          >
            {label}
          </motion.span>
        );
      })}
      {hidden.length > 0 && (
        <OverflowChip text={`+${hidden.length}`} title={hidden.map((r) => parseRefLabel(r).label).join(", ")} />
      )}
    </>
  );
}

function Avatar({ author, color }: { author: string; color: string }) {
  const initial = author.trim().charAt(0).toUpperCase() || "?";
  return (
    <span
      style={{
        width: 14,
        height: 14,
        borderRadius: "50%",
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        fontSize: 8.5,
        fontWeight: 700,
        color: "white",
        background: `color-mix(in srgb, ${color} 75%, var(--text-muted))`,
        flexShrink: 0,
      }}
    >
      {initial}
    </span>
  );
}

// Rows keep their look while the graph scrolls past them: only rows whose
// props change are drawn again.
export const CommitRow = memo(function CommitRow(props: CommitRowProps) {
  const { commit, focused, inLineage, hovered, menuAllowed, menuOpen } = props;
  const color = laneColor(commit.lane);
  const y = commit.row * GRAPH_ROW_HEIGHT;
  const { onLeft } = props;
  const motionProps = onLeft
    ? {
        "data-leaving": "true",
        initial: { opacity: 1, scale: 1, y },
        animate: { opacity: 0, scale: 0.4, y },
        onAnimationComplete: () => onLeft(commit.hash),
      }
    : {
        onMouseEnter: () => props.onEnter(commit.hash),
        onMouseLeave: () => props.onLeave(commit.hash),
        onClick: menuAllowed ? () => props.onToggleMenu(commit.hash) : undefined,
        initial: props.fresh ? { opacity: 0, scale: 0.4, y } : (false as const),
        animate: { opacity: 1, scale: 1, y },
      };
  return (
    <motion.div
      data-testid="commit-row"
      data-hash={commit.hash}
      {...motionProps}
      transition={{ duration: 0.2, y: { type: "spring", stiffness: 400, damping: 32 } }}
      style={{
        pointerEvents: onLeft ? "none" : undefined,
        position: "absolute",
        left: 0,
        top: 0,
        width: props.width,
        height: GRAPH_ROW_HEIGHT,
        cursor: menuAllowed ? "pointer" : "default",
        zIndex: menuOpen ? 40 : 1,
      }}
    >
      <div
        style={{
          position: "absolute",
          inset: 0,
          borderRadius: 8,
          background: `color-mix(in srgb, ${color} 10%, transparent)`,
          opacity: focused ? 1 : 0,
          transition: lineageFade,
        }}
      />
      <div style={{ position: "absolute", left: laneX(commit.lane), top: GRAPH_ROW_Y0 }}>
        {props.isHead && <HeadHalo color={color} reducedMotion={props.reducedMotion} />}
        <CommitDot commit={commit} color={color} inLineage={inLineage} />
      </div>
      <div
        style={{
          position: "absolute",
          left: props.textX,
          top: 6,
          width: props.textWidth,
          opacity: inLineage ? 1 : 0.35,
          transition: lineageFade,
        }}
      >
        <div style={{ display: "flex", alignItems: "center", gap: 6, minWidth: 0, height: 22 }}>
          <RefBadges refs={commit.refs} color={color} />
          <span
            title={commit.message}
            style={{
              overflow: "hidden",
              textOverflow: "ellipsis",
              whiteSpace: "nowrap",
              fontSize: 13.5,
              color: "var(--text-primary)",
              minWidth: 0,
            }}
          >
            {commit.message}
          </span>
        </div>
        <div
          style={{
            display: "flex",
            alignItems: "center",
            gap: 6,
            marginTop: 4,
            fontSize: 11,
            color: "var(--text-muted)",
            whiteSpace: "nowrap",
            overflow: "hidden",
          }}
        >
          <Avatar author={commit.author} color={color} />
          <span style={{ fontFamily: monospace }}>{commit.hash.trim().slice(0, 7)}</span>
          <span>·</span>
          <span>{commit.author}</span>
          <span>·</span>
          <span>{commit.date}</span>
          {hovered && menuAllowed && !menuOpen && <span style={{ color }}>· click for reset / revert</span>}
        </div>
      </div>
      <AnimatePresence>
        {menuOpen && <RowMenu key="menu" left={props.textX} onPick={(kind) => props.onPick(kind, commit)} />}
      </AnimatePresence>
    </motion.div>
  );
});

const ignore = () => {};

// The row of a commit that the graph no longer holds, on its way out.
export function LeavingRow(props: {
  commit: GraphCommit;
  width: number;
  textX: number;
  textWidth: number;
  reducedMotion: boolean;
  onLeft: (hash: string) => void;
}) {
  return (
    <CommitRow
      {...props}
      isHead={isHeadCommit(props.commit)}
      focused={false}
      inLineage={true}
      hovered={false}
      menuAllowed={false}
      menuOpen={false}
      fresh={false}
      onEnter={ignore}
      onLeave={ignore}
      onToggleMenu={ignore}
      onPick={ignore}
    />
  );
}
