import { render, waitFor } from "@testing-library/react";
import { beforeAll, expect, it, vi } from "vitest";
import { FlowDiagram } from "./FlowDiagram";

beforeAll(() => {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: query === "(prefers-reduced-motion: reduce)",
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
    addListener: () => {},
    removeListener: () => {},
  }));
});

it("rests the dots along the track when the user prefers reduced motion", async () => {
  const node = { icon: null, title: "node", sublabel: "", color: "var(--lane-1)" };
  const { container } = render(<FlowDiagram left={node} right={node} direction="leftToRight" count={2} />);
  const xs = () => [...container.querySelectorAll("[data-flow-dot]")].map((dot) => dot.getAttribute("cx"));
  await waitFor(() => expect(xs()).toEqual(["99", "133"]));
});
