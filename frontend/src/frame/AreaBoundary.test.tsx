import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MainScreen } from "../app/MainScreen";

let broken = true;
function Faulty() {
  if (broken) throw new Error("cannot read properties of null (reading 'kind')");
  return <div>graph rows</div>;
}

afterEach(() => vi.restoreAllMocks());

describe("areas of the main screen", () => {
  it("shows a fault in one area as a short message with a reload, while the others stay", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    broken = true;
    render(
      <MainScreen
        header={<header>demo · main</header>}
        sidebar={<nav>pull push</nav>}
        tabBar={<div>graph commit</div>}
        tabContent={<Faulty />}
        console={<div>console input</div>}
      />,
    );
    expect(screen.getByText("demo · main")).toBeTruthy();
    expect(screen.getByText("pull push")).toBeTruthy();
    expect(screen.getByText("console input")).toBeTruthy();
    expect(screen.getByRole("alert").textContent).toContain("the tab ran into a problem and couldn't be shown.");

    broken = false;
    fireEvent.click(screen.getByText("reload tab"));
    expect(screen.getByText("graph rows")).toBeTruthy();
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
