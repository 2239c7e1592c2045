// Opening a large diff in the hunk line editor in the real window, run by hand:
//
//   e2e/run build/vostrel ../bench/hunks_window.mjs
//
// A 20,000-line file with 500 changed places is opened from the commit tab;
// measured: the time from the click to the first frame painted with the
// editor's first part on screen, the time from ticking one line to the next
// frame, and the frame times while scrolling through the parts.

import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, it } from "node:test";
import { homeEnv, launch, makeHome } from "../e2e/lib/app.mjs";
import { clickButton } from "../e2e/lib/graph_page.mjs";
import { makeRepo, openRepoByPath } from "../e2e/lib/repoScreen.mjs";

const LINES = 20000;
const HUNKS = 500;

let user, app;
before(async () => {
  user = makeHome();
  const repo = makeRepo(user.root);
  const git = (...args) => execFileSync("git", ["-C", repo, ...args], { env: homeEnv(user.home) });
  const lines = Array.from({ length: LINES }, (_, i) => `line ${i} of an ordinary source file, long enough to be typical`);
  writeFileSync(join(repo, "big.txt"), lines.join("\n") + "\n");
  git("add", "big.txt");
  git("commit", "-qm", "big");
  const step = LINES / HUNKS;
  writeFileSync(join(repo, "big.txt"), lines.map((l, i) => (i % step === 20 ? `changed ${l}` : l)).join("\n") + "\n");
  app = await launch({ home: user.home });
  await openRepoByPath(app.session, repo);
  await clickButton(app.session, "commit");
  await app.session.find('[data-path="big.txt"]');
});
after(async () => {
  await app?.stop();
  user?.cleanup();
});

// Clicks the row, then resolves at the first animation frame after the first
// part of all of them is in the page.
const openAndPaint = `const [count, done] = arguments;
  const t0 = performance.now();
  document.querySelector('[data-path="big.txt"]').click();
  const check = () => {
    if (document.querySelector('[data-testid="hunk-card"]')?.textContent.includes('part 1 of ' + count))
      requestAnimationFrame(() => done(performance.now() - t0));
    else setTimeout(check, 1);
  };
  check();`;

// A line of the sixth part, on screen.
const tickOne = `const done = arguments[0];
  const box = document.querySelectorAll('[data-kind="add"] input')[5];
  const t0 = performance.now();
  box.click();
  requestAnimationFrame(() => done(performance.now() - t0));`;

// Frame times while the tab scrolls `by` pixels a frame from the top; with
// 0, the yardstick (a loaded machine or a virtual display paces frames on its own).
const frameTimes = `const [by, count, done] = arguments;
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
  requestAnimationFrame(step);`;

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const summary = (frames) => {
  const sorted = [...frames].sort((a, b) => a - b);
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  return `median ${median(frames).toFixed(1)} ms, mean ${mean.toFixed(1)} ms, 95th percentile ${sorted[Math.floor(sorted.length * 0.95)].toFixed(1)} ms`;
};

it(`opens a ${LINES}-line file with ${HUNKS} parts`, async () => {
  const s = app.session;
  const idle = await s.executeAsync(frameTimes, [0, 30]);
  const firstPaints = [];
  const ticks = [];
  for (let i = 0; i < 5; i++) {
    firstPaints.push(await s.executeAsync(openAndPaint, [HUNKS]));
    ticks.push(await s.executeAsync(tickOne));
    await clickButton(s, "back to changed files");
    await s.find('[data-path="big.txt"]');
  }
  // Scrolling through the open editor, 150 px a frame.
  await s.executeAsync(openAndPaint, [HUNKS]);
  const scrolling = await s.executeAsync(frameTimes, [150, 120]);
  const drawn = await s.execute(`return document.querySelectorAll('[data-testid="hunk-card"]').length`);
  console.log(`idle frame: median ${median(idle).toFixed(1)} ms`);
  console.log(
    `click to first paint of ${HUNKS} parts: median ${median(firstPaints).toFixed(0)} ms (runs: ${firstPaints.map((t) => t.toFixed(0)).join(", ")})`,
  );
  console.log(`tick one line to next frame: median ${median(ticks).toFixed(1)} ms (runs: ${ticks.map((t) => t.toFixed(0)).join(", ")})`);
  console.log(`frames scrolling 150 px each: ${summary(scrolling)}`);
  console.log(`parts drawn at the end: ${drawn} of ${HUNKS}`);
});
