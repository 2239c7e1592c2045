import { diagramFor, type FlowNodeModel, type OperationDiagramInput } from "./diagramModel";
import { FlowDiagram, type FlowNode } from "./FlowDiagram";
import { DiagramIconView } from "./icons";
import { BranchMoveDiagram, UndoDiagram } from "./moveDiagrams";
import { RevertDiagram } from "./RevertDiagram";

export type OperationDiagramProps = OperationDiagramInput;

const flowNode = (node: FlowNodeModel): FlowNode => ({ ...node, icon: <DiagramIconView icon={node.icon} /> });

export function OperationDiagram(props: OperationDiagramProps) {
  const model = diagramFor(props);
  switch (model?.type) {
    case "flow":
      return <FlowDiagram direction={model.direction} count={model.count} left={flowNode(model.left)} right={flowNode(model.right)} />;
    case "branchMove":
      return <BranchMoveDiagram fromLabel={model.fromLabel} toLabel={model.toLabel} isNew={model.isNew} />;
    case "revert":
      return <RevertDiagram target={model.target} count={model.count} />;
    case "undo":
      return <UndoDiagram beforeLabel={model.beforeLabel} afterLabel={model.afterLabel} />;
    default:
      return null;
  }
}
