import type { ReactNode } from "react";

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
export function MainScreen(p: MainScreenProps) {
  return (
    <div data-screen="main" style={{ height: "100%", display: "flex", flexDirection: "column" }}>
      {p.header}
      <div style={{ flex: 1, minHeight: 0, display: "flex" }}>
        {p.sidebar}
        <main style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column" }}>
          {p.tabBar}
          <div data-testid="tab-area" style={{ flex: 1, minHeight: 0, overflow: "auto" }}>
            {p.tabContent}
          </div>
        </main>
        {p.explanationPanel}
      </div>
      {p.console}
    </div>
  );
}
