import { AnimatePresence, motion } from "framer-motion";
import { type ComponentType, type ReactNode, useState } from "react";
import { CommitIcon } from "./icons";
import {
  commitCommandColor,
  commitCommandHint,
  commitEntryLook,
  runEntryLook,
  SidebarCommands,
  type EntryLook,
  type SidebarCommandKey,
  type SidebarHoverKey,
} from "./sidebarCommands";

// The run entries sit 8 px apart; the commit entry 4 px below them.
interface Spacing {
  marginTop?: number;
  marginBottom?: number;
}

export interface CommandSidebarProps {
  onRun: (key: SidebarCommandKey) => void;
  onOpenCommit: () => void;
  commitOpen: boolean;
  busy: string | null;
  learningMode: boolean;
}

// The column of everyday commands at the left of the repository screen.
export function CommandSidebar({ onRun, onOpenCommit, commitOpen, busy, learningMode }: CommandSidebarProps) {
  const [hovered, setHovered] = useState<SidebarHoverKey | null>(null);
  const entry = (
    key: SidebarHoverKey,
    tour: string,
    label: string,
    icon: ComponentType,
    hint: string,
    color: string,
    look: EntryLook,
    onClick: () => void,
    style: Spacing,
  ) => (
    <div
      key={key}
      data-tour={tour}
      style={{ position: "relative" }}
      onMouseEnter={() => setHovered(key)}
      onMouseLeave={() => setHovered(null)}
    >
      <EntryButton label={label} icon={icon} color={color} look={look} busy={busy} onClick={onClick} style={style} />
      <AnimatePresence>{learningMode && hovered === key && <HintTooltip text={hint} />}</AnimatePresence>
    </div>
  );
  return (
    <nav
      aria-label="commands"
      style={{
        width: 208,
        flexShrink: 0,
        padding: 16,
        borderRight: "1px solid var(--border)",
        background: "var(--surface-1)",
        display: "flex",
        flexDirection: "column",
        boxSizing: "border-box",
      }}
    >
      <div
        style={{
          fontSize: 11,
          textTransform: "uppercase",
          letterSpacing: 0.8,
          color: "var(--text-muted)",
          fontWeight: 600,
          marginBottom: 12,
        }}
      >
        commands
      </div>
      {SidebarCommands.map((c) =>
        entry(c.key, `command-${c.key}`, c.label, c.icon, c.hint, c.color, runEntryLook(c.key, busy), () => onRun(c.key), {
          marginBottom: 8,
        }),
      )}
      {entry(
        "commit",
        "commit-button",
        "commit",
        CommitIcon,
        commitCommandHint,
        commitCommandColor,
        commitEntryLook(commitOpen, busy),
        onOpenCommit,
        { marginTop: 4 },
      )}
    </nav>
  );
}

interface EntryButtonProps {
  label: string;
  icon: ComponentType;
  color: string;
  look: EntryLook;
  busy: string | null;
  onClick: () => void;
  style: Spacing;
}

function EntryButton({ label, icon: Icon, color, look, busy, onClick, style }: EntryButtonProps) {
  const idle = busy === null;
  return (
    <motion.button
      type="button"
      disabled={!idle}
      onClick={onClick}
      whileHover={idle ? { y: -1 } : undefined}
      whileTap={idle ? { scale: 0.98 } : undefined}
      style={{
        display: "flex",
        alignItems: "center",
        gap: 10,
        width: "100%",
        textAlign: "left",
        padding: "8px 10px",
        borderRadius: 10,
        color: "var(--text-primary)",
        fontSize: 13.5,
        fontWeight: 500,
        border: look.active
          ? `1px solid color-mix(in srgb, ${color} 45%, transparent)`
          : "1px solid var(--border)",
        background: look.active ? `color-mix(in srgb, ${color} 8%, var(--surface-1))` : "var(--surface-0)",
        boxShadow: look.active ? "var(--shadow-sm)" : "none",
        opacity: look.dimmed ? 0.4 : 1,
        cursor: idle ? "pointer" : "default",
        transition: "background 0.15s, opacity 0.15s, border-color 0.15s",
        ...style,
      }}
    >
      <CommandIconBadge color={color} active={look.active} busy={!idle}>
        {look.running ? <Spinner /> : <Icon />}
      </CommandIconBadge>
      {label}
    </motion.button>
  );
}

interface CommandIconBadgeProps {
  color: string;
  active: boolean;
  busy: boolean;
  children: ReactNode;
}

// The 28 px badge in front of each entry's label.
export function CommandIconBadge({ color, active, busy, children }: CommandIconBadgeProps) {
  return (
    <span
      data-testid="command-badge"
      style={{
        width: 28,
        height: 28,
        borderRadius: 8,
        flexShrink: 0,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        color: active ? "#fff" : color,
        background: active
          ? `linear-gradient(135deg, ${color}, color-mix(in srgb, ${color} 70%, black))`
          : `color-mix(in srgb, ${color} ${busy ? 6 : 12}%, var(--surface-1))`,
        boxShadow: active ? `0 3px 10px color-mix(in srgb, ${color} 45%, transparent)` : "none",
        transition: "background 0.15s, box-shadow 0.15s, color 0.15s",
      }}
    >
      {children}
    </span>
  );
}

// The learning-mode hint beside a hovered entry.
export function HintTooltip({ text }: { text: string }) {
  return (
    <motion.div
      role="tooltip"
      initial={{ opacity: 0, x: -4 }}
      animate={{ opacity: 1, x: 0 }}
      exit={{ opacity: 0, x: -4 }}
      transition={{ duration: 0.12 }}
      style={{
        position: "absolute",
        left: "calc(100% + 8px)",
        top: 0,
        width: 180,
        padding: "8px 10px",
        borderRadius: 8,
        background: "var(--surface-2)",
        border: "1px solid var(--border)",
        boxShadow: "var(--shadow-lg)",
        color: "var(--text-secondary)",
        fontSize: 12,
        fontWeight: 400,
        lineHeight: 1.4,
        zIndex: 20,
        pointerEvents: "none",
      }}
    >
      {text}
    </motion.div>
  );
}

// The running indicator: a ring turning once every 0.8 s.
export function Spinner() {
  return (
    <motion.span
      data-testid="spinner"
      animate={{ rotate: 360 }}
      transition={{ duration: 0.8, ease: "linear", repeat: Infinity }}
      style={{
        display: "block",
        width: 15,
        height: 15,
        boxSizing: "border-box",
        borderRadius: "50%",
        border: "2px solid color-mix(in srgb, currentColor 25%, transparent)",
        borderTopColor: "currentColor",
      }}
    />
  );
}
