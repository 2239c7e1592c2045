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

// CPU of the children `pid` has waited for (cutime + cstime): git's runs
// start and end between two readings, so only their parent's account keeps them.
function reapedTicks(pid) {
  const fields = statFields(pid);
  return fields ? Number(fields[13]) + Number(fields[14]) : 0;
}

// Every process's ticks and the ticks the root has reaped, now.
function readTicks(root) {
  return { own: new Map(processTree(root).map((pid) => [pid, cpuTicks(pid)])), reaped: reapedTicks(root) };
}

// Ticks of the whole tree since `before`, per process name; a process that
// ended meanwhile is counted once, in the root's reaped account.
function ticksSince(root, before) {
  const parts = {};
  const now = processTree(root);
  for (const pid of now) {
    const name = (read(`/proc/${pid}/comm`) ?? "?").trim();
    parts[name] = (parts[name] ?? 0) + cpuTicks(pid) - (before.own.get(pid) ?? 0);
  }
  let reaped = reapedTicks(root) - before.reaped;
  for (const [pid, ticks] of before.own) if (!now.includes(pid)) reaped -= ticks;
  parts["git and other ended children"] = Math.max(0, reaped);
  return parts;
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
  const before = readTicks(root);
  const started = process.hrtime.bigint();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - started) / 1e9;
  const parts = ticksSince(root, before);
  for (const name of Object.keys(parts)) parts[name] = parts[name] / TICKS_PER_SECOND / elapsed;
  return parts;
}
