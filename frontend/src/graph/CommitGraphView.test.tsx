import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CommitGraphView } from "./CommitGraphView";
import { branched, commit, graphOf, linear } from "./testGraphs";

let reducedMotion = false;
let observers: { callback: IntersectionObserverCallback; options?: IntersectionObserverInit; disconnected: boolean }[] = [];

beforeEach(() => {
  reducedMotion = false;
  observers = [];
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: query === "(prefers-reduced-motion: reduce)" && reducedMotion,
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
    addListener: () => {},
    removeListener: () => {},
  }));
  vi.stubGlobal(
    "IntersectionObserver",
    class {
      record: (typeof observers)[number];
      constructor(callback: IntersectionObserverCallback, options?: IntersectionObserverInit) {
        this.record = { callback, options, disconnected: false };
        observers.push(this.record);
      }
      observe() {}
      disconnect() {
        this.record.disconnected = true;
      }
    },
  );
});
afterEach(() => vi.unstubAllGlobals());

const row = (hash: string) => document.querySelector(`[data-hash="${hash}"]`) as HTMLElement;

describe("CommitGraphView", () => {
  it("says nothing of an empty history while the first answer is still loading", () => {
    const { container } = render(
      <CommitGraphView graph={{ commits: [], edges: [], laneCount: 0, hasMore: false }} loading />,
    );
    expect(container.textContent).toBe("loading history…");
  });

  it("shows only a note for an empty graph", () => {
    const { container } = render(<CommitGraphView graph={{ commits: [], edges: [], laneCount: 0, hasMore: false }} />);
    expect(container.textContent).toBe("no commits yet.");
    expect(screen.queryByTestId("graph-canvas")).toBeNull();
  });

  it("draws one row per commit with its short hash, author and date", () => {
    render(<CommitGraphView graph={branched()} />);
    expect(screen.getAllByTestId("commit-row")).toHaveLength(4);
    expect(within(row("m1")).getByText("m1")).toBeInTheDocument();
    expect(within(row("m1")).getByText("subject m1")).toHaveAttribute("title", "subject m1");
    expect(within(row("m0")).getByTestId("commit-dot")).toHaveAttribute("title", "m0 (not pushed yet)");
    expect(within(row("m1")).getByTestId("commit-dot")).toHaveAttribute("title", "m1");
  });

  it("explains the remote marks only when something is not pushed", () => {
    const { rerender } = render(<CommitGraphView graph={branched()} />);
    expect(screen.getByText("not pushed yet")).toBeInTheDocument();
    rerender(<CommitGraphView graph={linear(3)} />);
    expect(screen.queryByText("not pushed yet")).toBeNull();
    expect(screen.queryByText("on the remote")).toBeNull();
  });

  it("folds legend labels beyond six and row badges beyond three", () => {
    const refs = ["HEAD -> main", "a", "b", "c", "d", "e", "f", "g"];
    render(<CommitGraphView graph={graphOf([commit("x", [], 0, 0, { refs })])} />);
    expect(screen.getAllByTestId("legend-chip")).toHaveLength(6);
    expect(screen.getByText("+2 more")).toHaveAttribute("title", "f, g");
    expect(within(row("x")).getByText("+5")).toHaveAttribute("title", "c, d, e, f, g");
  });

  describe("row menu", () => {
    it("opens on an earlier commit of HEAD's line and hands over the context", async () => {
      const onCommitAction = vi.fn();
      render(<CommitGraphView graph={linear(4)} onCommitAction={onCommitAction} />);
      fireEvent.mouseEnter(row("h2"));
      expect(within(row("h2")).getByText("· click for reset / revert")).toBeInTheDocument();
      fireEvent.click(row("h2"));
      expect(screen.getByRole("menu")).toBeInTheDocument();
      expect(within(row("h2")).queryByText("· click for reset / revert")).toBeNull();
      fireEvent.click(screen.getByText("revert to here"));
      expect(onCommitAction).toHaveBeenCalledWith("revert", {
        target: { hash: "h2", message: "subject h2" },
        head: { hash: "h0", message: "subject h0" },
        commits: 2,
        affected: [
          { hash: "h0", message: "subject h0" },
          { hash: "h1", message: "subject h1" },
        ],
        affectedMore: 0,
      });
      await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    });

    it.each([
      ["the HEAD commit", "m0", true],
      ["a commit on another branch", "s0", true],
      ["any commit when no action is offered", "m1", false],
    ])("is not offered on %s", (_, hash, withAction) => {
      render(<CommitGraphView graph={branched()} onCommitAction={withAction ? vi.fn() : undefined} />);
      fireEvent.mouseEnter(row(hash));
      fireEvent.click(row(hash));
      expect(screen.queryByRole("menu")).toBeNull();
      expect(screen.queryByText("· click for reset / revert")).toBeNull();
      expect(row(hash).style.cursor).toBe("default");
    });

    it("closes on a press elsewhere but not on a press inside it, and toggles on its row", async () => {
      render(<CommitGraphView graph={linear(4)} onCommitAction={vi.fn()} />);
      fireEvent.click(row("h1"));
      fireEvent.mouseDown(screen.getByRole("menu"));
      expect(screen.getByRole("menu")).toBeInTheDocument();
      fireEvent.mouseDown(document.body);
      await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
      fireEvent.click(row("h1"));
      expect(screen.getByRole("menu")).toBeInTheDocument();
      fireEvent.mouseDown(row("h1"));
      fireEvent.click(row("h1"));
      await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    });
  });

  describe("motion", () => {
    it("sends sparks along the hovered lineage and pulses the HEAD halo", () => {
      render(<CommitGraphView graph={linear(3)} />);
      expect(screen.queryAllByTestId("edge-sparks")).toHaveLength(0);
      fireEvent.mouseEnter(row("h1"));
      expect(screen.getAllByTestId("edge-sparks")).toHaveLength(2);
      expect(screen.getByTestId("head-halo")).toHaveAttribute("data-still", "false");
    });

    it("keeps still with reduced motion: no sparks, a standing halo", async () => {
      reducedMotion = true;
      render(<CommitGraphView graph={linear(3)} />);
      await waitFor(() => expect(screen.getByTestId("head-halo")).toHaveAttribute("data-still", "true"));
      fireEvent.mouseEnter(row("h1"));
      expect(screen.queryAllByTestId("edge-sparks")).toHaveLength(0);
    });

    it("treats the pulsed commit as the focus while nothing is hovered", () => {
      const { rerender } = render(<CommitGraphView graph={linear(3)} pulseHash="h0" />);
      expect(screen.getAllByTestId("edge-sparks")).toHaveLength(2);
      // A pulse on a commit that is not shown dims everything.
      rerender(<CommitGraphView graph={linear(3)} pulseHash="gone" />);
      expect(screen.queryAllByTestId("edge-sparks")).toHaveLength(0);
    });
  });

  describe("footer and paging", () => {
    it.each([
      [false, false, "beginning of history"],
      [true, false, ""],
      [true, true, "loading more history…"],
    ])("hasMore %s, loading %s: %j", (hasMore, loadingMore, text) => {
      render(<CommitGraphView graph={linear(2)} hasMore={hasMore} loadingMore={loadingMore} />);
      expect(screen.getByTestId("graph-footer").textContent).toBe(text);
    });

    it("asks for more when the footer comes near, and stops when history ends", () => {
      const onLoadMore = vi.fn();
      const { rerender } = render(<CommitGraphView graph={linear(2)} hasMore onLoadMore={onLoadMore} />);
      expect(observers).toHaveLength(1);
      expect(observers[0].options?.rootMargin).toBe("400px");
      act(() => observers[0].callback([{ isIntersecting: false } as IntersectionObserverEntry], {} as never));
      expect(onLoadMore).not.toHaveBeenCalled();
      act(() => observers[0].callback([{ isIntersecting: true } as IntersectionObserverEntry], {} as never));
      expect(onLoadMore).toHaveBeenCalledTimes(1);
      rerender(<CommitGraphView graph={linear(2)} hasMore={false} onLoadMore={onLoadMore} />);
      expect(observers[0].disconnected).toBe(true);
      expect(observers).toHaveLength(1);
    });
  });

  describe("commits that leave the graph", () => {
    it("leave where they stood and are gone after their animation", async () => {
      const { rerender } = render(<CommitGraphView graph={linear(4)} />);
      // h0 and h1 are reset away: h2 is the new top.
      const after = graphOf(linear(4).commits.slice(2).map((c, i) => ({ ...c, row: i })));
      rerender(<CommitGraphView graph={after} />);
      const leaving = [...document.querySelectorAll("[data-leaving]")].map((r) => r.getAttribute("data-hash"));
      expect(leaving.sort()).toEqual(["h0", "h1"]);
      expect(row("h0").style.pointerEvents).toBe("none");
      await waitFor(() => expect(document.querySelector("[data-leaving]")).toBeNull());
      expect(screen.getAllByTestId("commit-row").map((r) => r.getAttribute("data-hash"))).toEqual(["h2", "h3"]);
    });

    it("a commit that comes back while leaving is drawn again as a row", () => {
      const { rerender } = render(<CommitGraphView graph={linear(3)} />);
      rerender(<CommitGraphView graph={graphOf(linear(3).commits.slice(1).map((c, i) => ({ ...c, row: i })))} />);
      expect(row("h0")).toHaveAttribute("data-leaving", "true");
      rerender(<CommitGraphView graph={linear(3)} />);
      expect(document.querySelectorAll('[data-hash="h0"]')).toHaveLength(1);
      expect(row("h0")).not.toHaveAttribute("data-leaving");
    });
  });

  describe("long histories", () => {
    it("draws only the rows near the view and follows the scrolling", async () => {
      render(<CommitGraphView graph={linear(3000)} />);
      const drawn = () => screen.getAllByTestId("commit-row").map((r) => r.getAttribute("data-hash"));
      expect(drawn()).toContain("h0");
      expect(drawn().length).toBeLessThan(80);
      const canvas = screen.getByTestId("graph-canvas");
      // The page scrolled so that row 1500 is at the top of the window.
      canvas.getBoundingClientRect = () => ({ top: -1500 * 60, bottom: -1500 * 60 + 180060 }) as DOMRect;
      fireEvent.scroll(window);
      await waitFor(() => expect(drawn()).toContain("h1500"));
      expect(drawn()).toContain(`h${1500 + Math.floor(window.innerHeight / 60)}`);
      // Rows scrolled out of the drawn range go at once, without leaving.
      expect(drawn()).not.toContain("h0");
      expect(document.querySelector("[data-leaving]")).toBeNull();
      expect(drawn().length).toBeLessThan(120);
      expect(document.querySelector("svg")!.getAttribute("height")).toBe(String(60 + 3000 * 60));
    });
  });
});
