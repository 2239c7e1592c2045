// What the running program costs the machine: its processes (the program and
// every descendant: the web process, the network process, git), their CPU
// time and their proportional memory (PSS), read from /proc.

import { readFileSync, readdirSync } from "node:fs";

const TICKS_PER_SECOND = 100; // USER_HZ on Linux

function read(path) {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return null;
  }
}

// Fields of /proc/PID/stat after the command name (which may hold blanks).
function statFields(pid) {
  const text = read(`/proc/${pid}/stat`);
  if (!text) return null;
  return text.slice(text.lastIndexOf(")") + 2).split(" ");
}

// The program started with HOME=`home` from the executable `binary`.
export function programPid(binary, home) {
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    const cmdline = read(`/proc/${pid}/cmdline`);
    if (!cmdline || cmdline.split("\0")[0] !== binary) continue;
    const environ = read(`/proc/${pid}/environ`);
    if (environ && environ.split("\0").includes(`HOME=${home}`)) return Number(pid);
  }
  return null;
}

// `root` and all its descendants.
export function processTree(root) {
  const parentOf = new Map();
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    const fields = statFields(pid);
    if (fields) parentOf.set(Number(pid), Number(fields[1]));
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++)
    for (const [pid, parent] of parentOf) if (parent === tree[i]) tree.push(pid);
  return tree;
}

// The first descendant whose command is `name` (e.g. WebKitWebProcess).
export function childNamed(root, name) {
  return processTree(root).find((pid) => (read(`/proc/${pid}/comm`) ?? "").trim() === name) ?? null;
}

function cpuTicks(pid) {
  const fields = statFields(pid);
  return fields ? Number(fields[11]) + Number(fields[12]) : 0; // utime + stime
}

// Cores used by the whole tree over `seconds` (CPU seconds per wall second).
export async function cpuCores(root, seconds) {
  const before = new Map(processTree(root).map((pid) => [pid, cpuTicks(pid)]));
  const started = process.hrtime.bigint();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
  let ticks = 0;
  for (const pid of processTree(root)) ticks += cpuTicks(pid) - (before.get(pid) ?? 0);
  return ticks / TICKS_PER_SECOND / elapsed;
}

// PSS of the whole tree in MB, with each process's share.
export function pssMegabytes(root) {
  let total = 0;
  const parts = {};
  for (const pid of processTree(root)) {
    const rollup = read(`/proc/${pid}/smaps_rollup`);
    const match = rollup && /^Pss:\s+(\d+) kB/m.exec(rollup);
    if (!match) continue;
    const mb = Number(match[1]) / 1024;
    total += mb;
    const name = (read(`/proc/${pid}/comm`) ?? "?").trim();
    parts[name] = (parts[name] ?? 0) + mb;
  }
  return { total, parts };
}

// Wall-clock time (ms since the epoch) at which `pid` was started.
export function startedAtMs(pid) {
  const boot = Number(/^btime (\d+)/m.exec(read("/proc/stat"))[1]);
  return (boot + Number(statFields(pid)[19]) / TICKS_PER_SECOND) * 1000;
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Cores used over `seconds`, per process name.
export async function cpuCoresByProcess(root, seconds) {
  const name = (pid) => (read(`/proc/${pid}/comm`) ?? "?").trim();
  const before = new Map(processTree(root).map((pid) => [pid, cpuTicks(pid)]));
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const parts = {};
  for (const pid of processTree(root)) {
    const n = name(pid);
    parts[n] = (parts[n] ?? 0) + (cpuTicks(pid) - (before.get(pid) ?? 0)) / TICKS_PER_SECOND / seconds;
  }
  return parts;
}
