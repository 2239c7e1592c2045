// What the real window costs while it is left alone: start-up time, idle CPU
// of all the program's processes (focused and unfocused), CPU while the
// pointer rests on a graph row, and memory (PSS) on the open screen, with
// 30 and 3,000 commits loaded, after "switch repo" and with a 300,000-commit
// history shown. The graph is measured once for each way the page's memory
// may be released; only the way in use can fail the run. Run with
//   xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- node bench/window_cost.bench.mjs build/vostrel [stage…]
// Stages: startup, open, graph, large (all by default); graph-extension or
// graph-settings measures the graph with one way only. Each figure is
// printed with its goal; the run fails when a goal is missed.

import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { homeEnv, launch, makeHome } from "../e2e/lib/app.mjs";
import { clickButton, loadedCommits, openThroughOpenScreen } from "../e2e/lib/graph_page.mjs";
import { makeHistory } from "./lib/history.mjs";
import { cpuCoresByProcess, median, programPid, pssMegabytes } from "./lib/processes.mjs";

process.env.VOSTREL_BIN = resolve(process.argv[2] ?? "build/vostrel");
const xwin = join(dirname(fileURLToPath(import.meta.url)), "lib/xwin.py");
const stages = process.argv.slice(3);
const wanted = (stage) => stages.length === 0 || stages.includes(stage);
const shots = process.env.VOSTREL_BENCH_SHOTS; // folder for screenshots, when set

const IDLE_SETTLE_S = 3;
const IDLE_MEASURE_S = 10;
const REPEATS = Number(process.env.VOSTREL_BENCH_REPEATS ?? 3);

let failed = false;
// A figure of a way not in use (`counts` false) shows its goal but fails nothing.
function reportFigure(label, value, unit, goal, counts = true) {
  const met = goal === undefined ? "" : value <= goal ? `  (goal <= ${goal}: met)` : `  (goal <= ${goal}: MISSED)`;
  if (goal !== undefined && value > goal && counts) failed = true;
  console.log(`${label}: ${value.toFixed(unit === "MB" ? 0 : 3)} ${unit}${met}  [load ${loadavg()[0].toFixed(1)}]`);
}
const report = (label, value, unit, goal) => reportFigure(label, value, unit, goal);
const sleep = (s) => new Promise((r) => setTimeout(r, s * 1000));

function xdotool(...args) {
  return execFileSync("xdotool", args.map(String)).toString().trim();
}
function mainWindow() {
  return xdotool("search", "--onlyvisible", "--name", "^Vostrel$").split("\n")[0];
}
// Keyboard focus away from the window and back, as another window would take it.
async function unfocus(session) {
  execFileSync("python3", [xwin, "unfocus"]);
  await session.waitFor("return !document.hasFocus()", 5000);
}
async function focus(session) {
  xdotool("windowfocus", mainWindow());
  await session.waitFor("return document.hasFocus()", 5000);
}
// The pointer off the window, so nothing is hovered.
function pointerAway() {
  xdotool("mousemove", 1270, 1020);
}

// Idle CPU, median of `repeats` runs, with the median run's share per process.
async function idleCores(pid, repeats = REPEATS) {
  const measured = [];
  for (let i = 0; i < repeats; i++) {
    await sleep(IDLE_SETTLE_S);
    const parts = await cpuCoresByProcess(pid, IDLE_MEASURE_S);
    measured.push({ total: Object.values(parts).reduce((sum, part) => sum + part, 0), parts });
  }
  const runs = measured.map((m) => m.total);
  const middle = measured.find((m) => m.total === median(runs));
  const split = Object.entries(middle.parts).map(([name, cores]) => `${name} ${cores.toFixed(3)}`);
  return { median: median(runs), runs, split: split.join(", ") };
}

const byProcess = (pid) => JSON.stringify(pssMegabytes(pid).parts, (k, v) => (typeof v === "number" ? Math.round(v) : v));

async function screenshot(session, name) {
  if (!shots) return;
  writeFileSync(`${shots}/${name}.png`, Buffer.from(await session.screenshot(), "base64"));
}

async function start(user, env = {}) {
  const extra = Object.fromEntries((process.env.XENV ?? "").split(",").filter(Boolean).map((kv) => kv.split("=")));
  const app = await launch({ home: user.home, env: { ...env, ...extra } });
  const pid = programPid(process.env.VOSTREL_BIN, user.home);
  if (!pid) throw new Error("the program's process was not found");
  await app.session.waitFor(`return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('choose a folder'))`, 20000);
  return { app, pid };
}

// From exec to the open screen painted: the program started directly (as a
// desktop would), the screen watched until the page's drawing shows. A fresh
// X server sets up its GL extension for the first program that asks, which
// adds a quarter of a second or so to that start alone; a desktop's server
// has long done that, so one start goes first and is not counted.
const STARTS = 7;
async function startup() {
  const times = [];
  for (let i = 0; i <= STARTS; i++) {
    const user = makeHome();
    try {
      const out = execFileSync("python3", [xwin, "painted", "30", process.env.VOSTREL_BIN], { env: homeEnv(user.home) });
      if (i > 0) times.push(Number(out.toString().trim()));
    } finally {
      await sleep(1);
      user.cleanup();
    }
  }
  const listed = times.map((t) => t.toFixed(2)).join(", ");
  report(`start-up, exec to open screen painted (median of ${STARTS}: ${listed})`, median(times), "s", 1.0);
}

async function openScreen() {
  const user = makeHome();
  const { app, pid } = await start(user);
  const s = app.session;
  try {
    pointerAway();
    await focus(s);
    const focused = await idleCores(pid);
    await screenshot(s, "open-screen");
    report(`open screen, idle focused (runs ${focused.runs.map((r) => r.toFixed(3)).join(", ")})`, focused.median, "cores", 0.25);
    console.log(`  by process: ${focused.split}`);
    report("open screen, PSS", pssMegabytes(pid).total, "MB", 350);
    console.log(`  by process: ${JSON.stringify(pssMegabytes(pid).parts, (k, v) => (typeof v === "number" ? Math.round(v) : v))}`);
    await unfocus(s);
    const away = await idleCores(pid);
    report(`open screen, idle unfocused (runs ${away.runs.map((r) => r.toFixed(3)).join(", ")})`, away.median, "cores", 0.02);
    const place = `return [...document.querySelectorAll('[data-testid="art-spark"]')].map((c) => c.getAttribute("cx")).join()`;
    const still = await s.execute(place);
    await sleep(0.5);
    const stood = still === (await s.execute(place));
    await focus(s);
    await sleep(0.5);
    const moved = still !== (await s.execute(place));
    console.log(`  sparks stood still while unfocused: ${stood}; moving again after focus: ${moved}`);
  } finally {
    await app.stop();
    user.cleanup();
  }
}

async function loadUntil(s, target) {
  for (;;) {
    const loaded = await s.execute(loadedCommits);
    if (loaded >= target) return loaded;
    await s.execute(`const a = document.querySelector('[data-testid="tab-area"]'); a.scrollTop = a.scrollHeight;`);
    await s.waitFor(`${loadedCommits.replace("return", "const n =")}; return n > arguments[0] || n >= ${target};`, 30000, [
      loaded,
    ]);
  }
}

// The page's memory is released in one of two ways (shell/memory_release.h):
// the graph is measured with each, the program's own way first.
const RELEASES = [
  { way: "extension", name: "released by the web process extension", inUse: true },
  { way: "settings", name: "released by WebKit's memory-pressure settings", inUse: false },
];

async function graph({ way, name, inUse }) {
  const TARGET = 3000;
  console.log(`-- the page's memory ${name}${inUse ? " (the way in use)" : ""}`);
  const report = (label, value, unit, goal) => reportFigure(label, value, unit, goal, inUse);
  const user = makeHome();
  const repo = makeHistory(user.root, homeEnv(user.home), TARGET + 100);
  const { app, pid } = await start(user, { VOSTREL_PAGE_MEMORY_RELEASE: way });
  const s = app.session;
  try {
    pointerAway();
    await focus(s);
    report("open screen before any repository, PSS", pssMegabytes(pid).total, "MB");
    await openThroughOpenScreen(s, repo);
    await s.waitFor(loadedCommits, 20000);
    await sleep(IDLE_SETTLE_S);
    const with30 = pssMegabytes(pid).total;
    report("graph with 30 loaded, PSS", with30, "MB");
    console.log(`  by process: ${byProcess(pid)}`);
    await screenshot(s, "graph-30");
    await loadUntil(s, TARGET);
    await s.execute(`document.querySelector('[data-testid="tab-area"]').scrollTop = 0`);
    const idle = await idleCores(pid);
    await screenshot(s, "graph-3000-top");
    report(`graph with ${TARGET} loaded, idle focused (runs ${idle.runs.map((r) => r.toFixed(3)).join(", ")})`, idle.median, "cores", 0.05);
    console.log(`  by process: ${idle.split}`);
    const with3000 = pssMegabytes(pid).total;
    report(`graph with ${TARGET} loaded, PSS`, with3000, "MB");
    console.log(`  by process: ${byProcess(pid)}`);
    report(`graph with ${TARGET} loaded, PSS above 30 loaded`, with3000 - with30, "MB", 100);

    // The pointer resting on the third row (not the HEAD row).
    const rect = await s.windowRect();
    const at = await s.execute(`const r = document.querySelectorAll('[data-testid="commit-row"]')[2].getBoundingClientRect();
      return [Math.round(r.left + 200), Math.round(r.top + r.height / 2)];`);
    xdotool("mousemove", rect.x + at[0], rect.y + at[1]);
    await s.waitFor(`return document.querySelectorAll('[data-testid="commit-row"]')[2].matches(':hover')`, 5000);
    await screenshot(s, "graph-hover");
    const hover = await idleCores(pid);
    report(`graph, pointer resting on a row (runs ${hover.runs.map((r) => r.toFixed(3)).join(", ")})`, hover.median, "cores", 0.3);
    pointerAway();

    await unfocus(s);
    const away = await idleCores(pid);
    report(`graph, idle unfocused (runs ${away.runs.map((r) => r.toFixed(3)).join(", ")})`, away.median, "cores", 0.02);
    await focus(s);

    await clickButton(s, "switch repo");
    await s.waitFor(`return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('choose a folder'))`, 10000);
    await sleep(10);
    const after = pssMegabytes(pid).total;
    report("after switch repo, PSS", after, "MB");
    console.log(`  by process: ${byProcess(pid)}`);
    report("after switch repo, PSS above 30 loaded", after - with30, "MB", 30);
  } finally {
    await app.stop();
    user.cleanup();
  }
}

async function large() {
  const user = makeHome();
  const env = homeEnv(user.home);
  const repo = makeHistory(user.root, env, 300000, "huge");
  execFileSync("git", ["-C", repo, "commit-graph", "write", "--reachable"], { env });
  const { app, pid } = await start(user);
  const s = app.session;
  try {
    pointerAway();
    await focus(s);
    await openThroughOpenScreen(s, repo);
    await s.waitFor(loadedCommits, 60000);
    await sleep(IDLE_SETTLE_S);
    await screenshot(s, "graph-300k");
    report("300,000-commit history shown, PSS", pssMegabytes(pid).total, "MB", 350);
    console.log(`  by process: ${JSON.stringify(pssMegabytes(pid).parts, (k, v) => (typeof v === "number" ? Math.round(v) : v))}`);
  } finally {
    await app.stop();
    user.cleanup();
  }
}

if (wanted("startup")) await startup();
if (wanted("open")) await openScreen();
for (const release of RELEASES) if (wanted("graph") || wanted(`graph-${release.way}`)) await graph(release);
if (wanted("large")) await large();
process.exit(failed ? 1 : 0);
