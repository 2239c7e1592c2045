// Drawing and scrolling a long history in the real window, run by hand:
//
//   e2e/run build/vostrel ../bench/graph_window.mjs
//
// Builds a repository of 3,100 commits with merges, opens it through the open
// screen, scrolls until 3,000 commits are loaded, then measures the time to
// draw the graph tab afresh and the frame times while scrolling through it.

import { after, before, it } from "node:test";
import { homeEnv, launch, makeHome } from "../e2e/lib/app.mjs";
import { clickButton, loadedCommits, openThroughOpenScreen } from "../e2e/lib/graph_page.mjs";
import { makeHistory } from "./lib/history.mjs";

const TARGET = 3000;

let user, app;
before(async () => {
  user = makeHome();
  const repo = makeHistory(user.root, homeEnv(user.home), TARGET + 100);
  app = await launch({ home: user.home });
  await openThroughOpenScreen(app.session, repo);
  await app.session.waitFor(loadedCommits, 20000);
});
after(async () => {
  await app?.stop();
  user?.cleanup();
});

it(`draws and scrolls ${TARGET} loaded commits`, async () => {
  const s = app.session;
  const started = Date.now();
  for (;;) {
    const loaded = await s.execute(loadedCommits);
    if (loaded >= TARGET) break;
    await s.execute(`const a = document.querySelector('[data-testid="tab-area"]'); a.scrollTop = a.scrollHeight;`);
    await s.waitFor(`${loadedCommits.replace("return", "const n =")}; return n > arguments[0] || n >= ${TARGET};`, 20000, [
      loaded,
    ]);
  }
  console.log(`loaded ${await s.execute(loadedCommits)} commits by paging in ${((Date.now() - started) / 1000).toFixed(1)} s`);

  // Frame cadence with nothing to do: the yardstick for the scrolling below
  // (a loaded machine or a virtual display paces frames on its own).
  const frameTimes = (scrollBy, count) =>
    s.executeAsync(
      `const [by, count, done] = arguments;
       const area = document.querySelector('[data-testid="tab-area"]');
       area.scrollTop = 0;
       const frames = [];
       let last = 0;
       const step = (now) => {
         if (last) frames.push(now - last);
         last = now;
         if (frames.length >= count) return done(frames);
         area.scrollTop += by;
         requestAnimationFrame(step);
       };
       requestAnimationFrame(step);`,
      [scrollBy, count],
    );
  const summary = (frames) => {
    const sorted = [...frames].sort((a, b) => a - b);
    const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
    return `mean ${mean.toFixed(1)} ms, median ${sorted[sorted.length >> 1].toFixed(1)} ms, 95th percentile ${sorted[Math.floor(sorted.length * 0.95)].toFixed(1)} ms`;
  };

  // Drawing afresh: leave the tab and come back. React renders the click at
  // once, so the time to the rows' being in the page is the render itself.
  const draws = [];
  for (let i = 0; i < 5; i++) {
    await clickButton(s, "branches");
    await s.waitFor(`return !document.querySelector('[data-testid="graph-canvas"]')`);
    draws.push(
      await s.execute(`const tab = [...document.querySelectorAll('button')].find((e) => e.textContent.trim() === 'graph');
        const t0 = performance.now();
        tab.click();
        document.querySelector('[data-testid="tab-area"]').scrollHeight; // layout too
        return document.querySelector('[data-testid="commit-row"]') ? performance.now() - t0 : -1;`),
    );
  }
  draws.sort((a, b) => a - b);
  console.log(`render and lay out the graph tab: median ${draws[2].toFixed(1)} ms (runs: ${draws.map((d) => d.toFixed(0)).join(", ")})`);

  const idle = await frameTimes(0, 60);
  console.log(`frames standing still: ${summary(idle)}`);
  const scroll = await frameTimes(150, 120);
  console.log(`frames scrolling 150 px each: ${summary(scroll)}`);
  const rows = await s.execute(`return document.querySelectorAll('[data-testid="commit-row"]').length`);
  console.log(`rows in the page at the end: ${rows}`);
});
