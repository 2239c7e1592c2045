import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { WelcomeArt } from "./WelcomeArt";

describe("WelcomeArt", () => {
  it("draws seven edges under eight nodes, hidden from assistive technology", () => {
    const { container } = render(<WelcomeArt />);
    const svg = container.querySelector("svg")!;
    expect(svg).toHaveAttribute("aria-hidden", "true");
    expect(svg).toHaveAttribute("viewBox", "0 0 300 440");
    expect(svg.querySelector("filter#vostrel-art-glow feGaussianBlur")).toHaveAttribute("stdDeviation", "4.5");
    expect(svg.querySelectorAll("[data-edge]")).toHaveLength(7);
    const children = [...svg.children].map((c) => c.getAttribute("data-node") ?? c.getAttribute("data-edge") ?? "defs");
    expect(children.slice(-8)).toEqual(["root", "fork", "midL", "tipL", "midR", "tipR", "twigL", "twigR"]);
  });
});
