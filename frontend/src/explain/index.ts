// What the rest of the front end uses of the explanations.
export { ActionDetailsPanel, type ActionDetailsPanelProps } from "./ActionDetailsPanel";
export {
  buildActionDetails,
  conflictFilesText,
  explainResult,
  explainSteps,
  explanationCount,
  explanationLabels,
  type ActionDetails,
  type ActionLabels,
} from "./actionDetails";
export {
  mergePreviewText,
  rebasePlanText,
  rebaseProgressText,
  rebasePushedWarningText,
  resetDiscardConfirmText,
  resetModeText,
  resetNothingLeftText,
  resetPushedWarningText,
  revertConfirmText,
  revertMergesText,
} from "./dialogTexts";
export { ExplanationCountKeys, ExplanationFallbacks, Explanations, type ExplanationEntry, type OperationKind } from "./explanations";
export { fillExplanation, fillTemplate } from "./fill";
export { truncateLabel } from "./diagramModel";
export { OperationDiagram } from "./OperationDiagram";
