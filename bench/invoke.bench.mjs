// The invoke round trip in the real window, measured inside the page:
// a trivial command 1000 times in a row, and a large answer. Run with
//   xvfb-run -a node bench/invoke.bench.mjs build/vostrel [repository with a long history]

import { resolve } from "node:path";
import { launch, makeHome } from "../e2e/lib/app.mjs";

process.env.VOSTREL_BIN = resolve(process.argv[2] ?? "build/vostrel");
const user = makeHome();
const app = await launch({ home: user.home });
const s = app.session;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
// The page's clock is coarse (1 ms), so small calls are timed as a batch too.
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;

try {
  // A call that crosses the whole road (bridge, dispatcher, worker pool, reply)
  // but does no work: its argument is rejected before any worker runs.
  const trivial = await s.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async () => {
      const times = [];
      for (let i = 0; i < 1000; i++) {
        const t0 = performance.now();
        await window.vostrel.invoke("check_tour_offered_", {}).catch(() => {});
        times.push(performance.now() - t0);
      }
      done(times);
    })();`);
  const version = await s.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async () => {
      const times = [];
      for (let i = 0; i < 1000; i++) {
        const t0 = performance.now();
        await window.vostrel.invoke("plugin:app|version", {});
        times.push(performance.now() - t0);
      }
      done(times);
    })();`);

  // A large answer: a page of history from a repository given as the second
  // argument (a long one gives about 1.5 MB for 3,000 commits).
  const repo = process.argv[3];
  const big = !repo ? [] : await s.executeAsync(`
    const done = arguments[arguments.length - 1];
    (async () => {
      const results = [];
      for (let i = 0; i < 10; i++) {
        let longest = 0, last = performance.now(), stop = false;
        const tick = () => { const now = performance.now(); longest = Math.max(longest, now - last); last = now; if (!stop) setTimeout(tick, 0); };
        setTimeout(tick, 0);
        const t0 = performance.now();
        const answer = await window.vostrel.invoke("commit_graph", { repoPath: arguments[0], limit: 3000 });
        const total = performance.now() - t0;
        stop = true;
        const t1 = performance.now();
        const bytes = JSON.stringify(answer).length;
        const parse = (() => { const text = JSON.stringify(answer); const t = performance.now(); JSON.parse(text); return performance.now() - t; })();
        results.push({ total, bytes, parse, longestStall: longest });
      }
      done(results);
    })();`, [repo]);

  console.log(`trivial command (rejected before the worker): median ${median(trivial)} ms, mean ${mean(trivial).toFixed(3)} ms over 1000 calls`);
  console.log(`plugin:app|version: median ${median(version)} ms, mean ${mean(version).toFixed(3)} ms over 1000 calls`);
  if (big.length) {
    console.log(
      `commit_graph, 3,000 commits, ${(big[0].bytes / 1e6).toFixed(2)} MB answer: median round trip ` +
        `${median(big.map((r) => r.total)).toFixed(1)} ms (git included), JSON.parse in the page ` +
        `${median(big.map((r) => r.parse)).toFixed(1)} ms, longest UI-thread stall ` +
        `${median(big.map((r) => r.longestStall)).toFixed(1)} ms (medians of 10)`,
    );
  }
} finally {
  await app.stop();
  user.cleanup();
}
