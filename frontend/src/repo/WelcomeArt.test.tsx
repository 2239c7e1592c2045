import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { WelcomeArt } from "./WelcomeArt";

describe("WelcomeArt", () => {
  it("draws seven edges under eight nodes, hidden from assistive technology", () => {
    const { container } = render(<WelcomeArt />);
    const svg = container.querySelector("svg")!;
    expect(svg).toHaveAttribute("aria-hidden", "true");
    expect(svg).toHaveAttribute("viewBox", "0 0 300 440");
    // Each edge's glow: the 9 px stroke over a halo reaching three standard
    // deviations (4.5) of its blur past it, drawn without a filter.
    const glows = svg.querySelectorAll('[data-testid="art-glow"]');
    expect(glows).toHaveLength(7);
    const widths = [...glows[0].querySelectorAll("path")].map((p) => Number(p.getAttribute("stroke-width")));
    expect(Math.max(...widths)).toBeCloseTo(9 + 6 * 4.5);
    expect(widths[widths.length - 1]).toBe(9);
    expect(svg.querySelector("filter, [filter]")).toBeNull();
    expect(svg.querySelectorAll("[data-edge]")).toHaveLength(7);
    const children = [...svg.children].map((c) => c.getAttribute("data-node") ?? c.getAttribute("data-edge") ?? "defs");
    expect(children.slice(-8)).toEqual(["root", "fork", "midL", "tipL", "midR", "tipR", "twigL", "twigR"]);
  });
});
