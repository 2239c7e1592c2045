import { Component, Fragment, type CSSProperties, type ErrorInfo, type ReactNode } from "react";

interface AreaBoundaryProps {
  // How the message names the area, such as "header" or "console".
  area: string;
  children: ReactNode;
  // Where the message sits when the area is not part of the page's flow.
  fallbackStyle?: CSSProperties;
}

interface AreaBoundaryState {
  failed: boolean;
  // Raised by "reload" so that the area is built afresh, its state included.
  generation: number;
}

// A fault while drawing one area of the window replaces only that area with
// a short message and a way to draw it again; the rest keeps working.
export class AreaBoundary extends Component<AreaBoundaryProps, AreaBoundaryState> {
  state: AreaBoundaryState = { failed: false, generation: 0 };

  static getDerivedStateFromError(): Partial<AreaBoundaryState> {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error(`the ${this.props.area} failed to draw`, error, info.componentStack);
  }

  private reload = () => this.setState((s) => ({ failed: false, generation: s.generation + 1 }));

  render() {
    if (!this.state.failed) return <Fragment key={this.state.generation}>{this.props.children}</Fragment>;
    return (
      <div
        role="alert"
        data-testid="area-fault"
        data-area={this.props.area}
        style={{
          display: "flex",
          alignItems: "center",
          gap: 10,
          padding: "10px 14px",
          fontSize: 12.5,
          color: "var(--text-secondary)",
          ...this.props.fallbackStyle,
        }}
      >
        <span>the {this.props.area} ran into a problem and couldn't be shown.</span>
        <button
          type="button"
          onClick={this.reload}
          style={{
            border: "1px solid var(--border)",
            background: "none",
            borderRadius: 7,
            padding: "4px 10px",
            color: "var(--text-secondary)",
            fontSize: 12,
            cursor: "pointer",
          }}
        >
          reload {this.props.area}
        </button>
      </div>
    );
  }
}
