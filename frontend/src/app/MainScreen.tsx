import type { ReactNode } from "react";
import { AreaBoundary } from "../frame/AreaBoundary";

interface MainScreenProps {
  header: ReactNode;
  sidebar?: ReactNode;
  tabBar: ReactNode;
  tabContent: ReactNode;
  // Present only while the learning mode is on.
  explanationPanel?: ReactNode;
  console?: ReactNode;
}

// The repository window: header on top, then sidebar, the tabbed main column
// and the explanation panel side by side, and the console across the bottom.
// A fault in one of them leaves the others working.
export function MainScreen(p: MainScreenProps) {
  return (
    <div data-screen="main" style={{ height: "100%", display: "flex", flexDirection: "column" }}>
      <AreaBoundary area="header">{p.header}</AreaBoundary>
      <div style={{ flex: 1, minHeight: 0, display: "flex" }}>
        {p.sidebar && <AreaBoundary area="sidebar">{p.sidebar}</AreaBoundary>}
        <main style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column" }}>
          <AreaBoundary area="tab bar">{p.tabBar}</AreaBoundary>
          <div data-testid="tab-area" style={{ flex: 1, minHeight: 0, overflow: "auto" }}>
            <AreaBoundary area="tab">{p.tabContent}</AreaBoundary>
          </div>
        </main>
        {p.explanationPanel && <AreaBoundary area="explanation panel">{p.explanationPanel}</AreaBoundary>}
      </div>
      {p.console && <AreaBoundary area="console">{p.console}</AreaBoundary>}
    </div>
  );
}
