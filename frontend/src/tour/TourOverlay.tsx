import { AnimatePresence, motion, useDragControls } from "framer-motion";
import { useEffect, useState } from "react";
import { ConflictExampleMock } from "./ConflictExampleMock";
import { DragHandleIcon } from "./DragHandleIcon";
import { placeTourCard, tourCardWidth } from "./placement";
import { TourExampleList } from "./TourExampleList";
import { conceptConflictStepId, tourSteps } from "./tourSteps";
import {
  tourBackButtonStyle,
  tourCardShadow,
  tourDimColor,
  tourPrimaryButtonStyle,
  tourSkipButtonStyle,
} from "./tourStyles";
import { useTourAnchorRect } from "./useTourAnchorRect";

export interface TourOverlayProps {
  stepIndex: number;
  onNext: () => void;
  onBack: () => void;
  onSkip: () => void;
  onFinish: () => void;
}

function useWindowSize() {
  const [size, setSize] = useState({ W: window.innerWidth, H: window.innerHeight });
  useEffect(() => {
    const update = () => setSize({ W: window.innerWidth, H: window.innerHeight });
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, []);
  return size;
}

const cardFade = {
  initial: { opacity: 0, scale: 0.96 },
  animate: { opacity: 1, scale: 1 },
  exit: { opacity: 0, scale: 0.96 },
  transition: { duration: 0.18 },
};

// The tour's layer: the window dimmed around a spotlight on the step's
// element, and the step's card beside it.
export function TourOverlay({ stepIndex, onNext, onBack, onSkip, onFinish }: TourOverlayProps) {
  const step = stepIndex < tourSteps.length ? tourSteps[stepIndex] : null;
  const anchorId = step && step.id !== conceptConflictStepId ? step.id : null;
  const anchor = useTourAnchorRect(anchorId);
  const { W, H } = useWindowSize();
  const place = placeTourCard(anchorId ? anchor : null, W, H);
  const dragControls = useDragControls();

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && onSkip();
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [onSkip]);

  const S = place.spotlight;
  return (
    <div data-testid="tour-overlay" style={{ position: "fixed", inset: 0, zIndex: 999 }}>
      <div
        style={{ position: "absolute", inset: 0, background: S ? "transparent" : tourDimColor }}
        onClickCapture={(e) => e.stopPropagation()}
      />
      {S && (
        <motion.div
          data-testid="tour-spotlight"
          initial={false}
          animate={{ top: S.top, left: S.left, width: S.width, height: S.height }}
          transition={{ type: "spring", stiffness: 350, damping: 30 }}
          style={{
            position: "absolute",
            borderRadius: 12,
            pointerEvents: "none",
            boxShadow: `0 0 0 9999px ${tourDimColor}, 0 0 0 2px var(--lane-1), 0 0 26px 6px color-mix(in srgb, var(--lane-1) 55%, transparent)`,
          }}
        />
      )}
      <AnimatePresence mode="wait">
        <motion.div
          key={stepIndex}
          {...cardFade}
          drag
          dragListener={false}
          dragControls={dragControls}
          dragMomentum={false}
          dragConstraints={{ left: -W, right: W, top: -H, bottom: H }}
          data-testid="tour-card"
          style={{ position: "fixed", top: place.top, left: place.left, width: tourCardWidth }}
        >
          {place.side && place.arrowLeft !== null && <Arrow side={place.side} left={place.arrowLeft} />}
          <div
            style={{
              maxHeight: place.maxHeight,
              overflowY: "auto",
              boxSizing: "border-box",
              borderRadius: 14,
              border: "1px solid var(--border)",
              background: "var(--surface-1)",
              boxShadow: tourCardShadow,
              padding: 20,
              position: "relative",
            }}
          >
            <div
              title="drag to move"
              onPointerDown={(e) => dragControls.start(e)}
              style={{
                position: "absolute",
                top: 10,
                right: 10,
                padding: 4,
                borderRadius: 6,
                color: "var(--text-muted)",
                cursor: "grab",
                touchAction: "none",
                display: "flex",
              }}
            >
              <DragHandleIcon />
            </div>
            {step ? (
              <StepCard stepIndex={stepIndex} onNext={onNext} onBack={onBack} onSkip={onSkip} />
            ) : (
              <FinalCard onFinish={onFinish} />
            )}
          </div>
        </motion.div>
      </AnimatePresence>
    </div>
  );
}

function Arrow({ side, left }: { side: "below" | "above"; left: number }) {
  // Below the spotlight the card points up at it; above, down.
  const up = side === "below";
  return (
    <svg
      width={16}
      height={8}
      style={{ position: "absolute", left: left - 8, ...(up ? { top: -7 } : { bottom: -7 }), zIndex: 1 }}
      aria-hidden
    >
      <path d={up ? "M0 8 L8 0 L16 8 Z" : "M0 0 L8 8 L16 0 Z"} fill="var(--surface-1)" />
    </svg>
  );
}

function StepCard({
  stepIndex,
  onNext,
  onBack,
  onSkip,
}: Pick<TourOverlayProps, "stepIndex" | "onNext" | "onBack" | "onSkip">) {
  const step = tourSteps[stepIndex];
  const last = stepIndex === tourSteps.length - 1;
  return (
    <>
      <div style={{ display: "flex", flexWrap: "wrap", gap: 4, marginBottom: 12, paddingRight: 20 }}>
        {tourSteps.map((s, i) => (
          <motion.span
            key={s.id}
            initial={false}
            animate={{ width: i === stepIndex ? 16 : 6 }}
            transition={{ duration: 0.2 }}
            style={{
              height: 6,
              borderRadius: 999,
              background: i === stepIndex ? "var(--lane-1)" : "var(--border-strong)",
            }}
          />
        ))}
      </div>
      <div style={{ fontSize: 11, color: "var(--text-muted)", fontWeight: 600 }}>
        step {stepIndex + 1} of {tourSteps.length}
      </div>
      <div style={{ fontSize: 15.5, fontWeight: 700, paddingRight: 20 }}>{step.title}</div>
      <div style={{ fontSize: 12.5, color: "var(--text-secondary)", lineHeight: 1.55 }}>{step.body}</div>
      {step.example && <TourExampleList lines={step.example} />}
      {step.id === conceptConflictStepId && <ConflictExampleMock />}
      <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", marginTop: 18 }}>
        <button type="button" style={tourSkipButtonStyle} onClick={onSkip}>
          skip tour
        </button>
        <div style={{ display: "flex", gap: 8 }}>
          {stepIndex > 0 && (
            <button type="button" style={tourBackButtonStyle} onClick={onBack}>
              back
            </button>
          )}
          <button type="button" style={tourPrimaryButtonStyle} onClick={onNext}>
            {last ? "finish" : "next"}
          </button>
        </div>
      </div>
    </>
  );
}

function FinalCard({ onFinish }: { onFinish: () => void }) {
  return (
    <div>
      <div style={{ fontSize: 26 }}>🌱</div>
      <div style={{ fontSize: 15, fontWeight: 700 }}>you're all set</div>
      <div style={{ fontSize: 12.5, color: "var(--text-secondary)", lineHeight: 1.5 }}>
        everything you run gets explained live, and most history-changing actions can be undone (not merges, rebases, force
        pushes or a branch's first push). go build something.
      </div>
      <button type="button" style={{ ...tourPrimaryButtonStyle, marginTop: 14 }} onClick={onFinish}>
        let's go
      </button>
    </div>
  );
}
