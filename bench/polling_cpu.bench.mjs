// The program's CPU use while it sits idle on a large working tree, with the
// window focused (the change polling runs every 1500 ms) and unfocused (it
// must run no git at all). Run with
//   xvfb-run -a dbus-run-session -- node bench/polling_cpu.bench.mjs build/vostrel [seconds]
// The tree is fingerprint_bench's (80,000 files), built by it when missing.
// CPU is read from /proc for the program and every process under it (the web
// views, and git children once reaped); a `git` wrapper on PATH logs the runs.

import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { launch, makeHome } from "../e2e/lib/app.mjs";
import { focusElsewhere, focusWindow } from "../e2e/lib/focus.mjs";
import { openRepoByPath } from "../e2e/lib/repoScreen.mjs";

const bin = resolve(process.argv[2] ?? "build/vostrel");
const seconds = Number(process.argv[3] ?? 30);
process.env.VOSTREL_BIN = bin;
const repo = execFileSync(join(dirname(bin), "bench", "fingerprint_bench"), ["--prepare"], { encoding: "utf8" })
  .trim()
  .split("\n")
  .pop();

const ticksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim());
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// pid -> { ppid, ticks } for every process; ticks = own and reaped children's CPU.
function processTable() {
  const table = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const ticks = [11, 12, 13, 14].reduce((sum, i) => sum + Number(fields[i]), 0);
      const reaped = Number(fields[13]) + Number(fields[14]);
      table.set(Number(entry), { ppid: Number(fields[1]), ticks, reaped });
    } catch {}
  }
  return table;
}

function programPid(home) {
  const pids = execFileSync("pgrep", ["-f", bin], { encoding: "utf8" }).trim().split("\n").filter(Boolean);
  const pid = pids.find((p) => {
    try {
      return readFileSync(`/proc/${p}/environ`, "utf8").split("\0").includes(`HOME=${home}`);
    } catch {
      return false;
    }
  });
  if (!pid) throw new Error("the program's process was not found");
  return Number(pid);
}

// CPU seconds of the program and everything below it, and of the children it
// reaped (the git runs; the web views live as long as the program).
function treeCpu(root) {
  const table = processTable();
  const git = (table.get(root)?.reaped ?? 0) / ticksPerSecond;
  let ticks = 0;
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    ticks += table.get(pid)?.ticks ?? 0;
    for (const [child, info] of table) if (info.ppid === pid) stack.push(child);
  }
  return { total: ticks / ticksPerSecond, git };
}

const user = makeHome();
const log = join(user.root, "git-runs.log");
writeFileSync(log, "");
const wrapperDir = join(user.root, "bin");
mkdirSync(wrapperDir);
const realGit = execFileSync("sh", ["-c", "command -v git"], { encoding: "utf8" }).trim();
writeFileSync(join(wrapperDir, "git"), `#!/bin/sh\nprintf '%s\\n' "$*" >> '${log}'\nexec '${realGit}' "$@"\n`);
chmodSync(join(wrapperDir, "git"), 0o755);
const gitRuns = () => readFileSync(log, "utf8").split("\n").filter(Boolean).length;

const app = await launch({ home: user.home, env: { PATH: `${wrapperDir}:${process.env.PATH}` } });
try {
  const s = app.session;
  await openRepoByPath(s, repo);
  await s.waitFor(`return !!document.querySelector('[data-testid="commit-row"]')`, 60000);
  const pid = programPid(user.home);

  async function measure(label) {
    await sleep(3000); // let loads and a poll in flight settle
    const runs0 = gitRuns();
    const cpu0 = treeCpu(pid);
    const t0 = Date.now();
    await sleep(seconds * 1000);
    const cpu1 = treeCpu(pid);
    const cpu = cpu1.total - cpu0.total;
    const git = cpu1.git - cpu0.git;
    const wall = (Date.now() - t0) / 1000;
    const runs = gitRuns() - runs0;
    console.log(
      `${label}: ${cpu.toFixed(2)} CPU s in ${wall.toFixed(1)} s (${((100 * cpu) / wall).toFixed(1)} % of one core; ` +
        `git ${git.toFixed(2)} s, the program and its web views ${(cpu - git).toFixed(2)} s), ${runs} git runs`,
    );
    return runs;
  }

  focusWindow("Vostrel");
  await s.waitFor("return document.hasFocus()", 10000);
  await measure("focused, idle");
  const elsewhere = await focusElsewhere();
  await s.waitFor("return !document.hasFocus()", 10000);
  const unfocusedRuns = await measure("unfocused");
  await elsewhere.release();
  console.log(unfocusedRuns === 0 ? "unfocused: no git run (goal met)" : "unfocused: git ran (goal missed)");
  process.exitCode = unfocusedRuns === 0 ? 0 : 1;
} finally {
  await app.stop();
  user.cleanup();
}
