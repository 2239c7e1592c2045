// Starts the real program under WebKitWebDriver with a home of its own.

import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { newSession } from "./webdriver.mjs";

// Processes started from `home` that are still running (their environment
// names it): the program and its web and network processes, which can outlive
// it for a moment while they write the web view's storage.
function processesOf(home) {
  const marker = `HOME=${home}`;
  return readdirSync("/proc").filter((pid) => {
    if (!/^\d+$/.test(pid) || Number(pid) === process.pid) return false;
    try {
      return readFileSync(`/proc/${pid}/environ`, "latin1").split("\0").includes(marker);
    } catch {
      return false;
    }
  });
}

// Waits until the processes of this home have ended, so its files can go.
async function waitForExit(home, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  while (processesOf(home).length && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
  for (const pid of processesOf(home)) {
    try {
      process.kill(Number(pid), "SIGKILL");
    } catch {} // already gone
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForDriver(base, child, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      const res = await fetch(`${base}/status`);
      if (res.ok) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

// A fresh user: HOME, XDG folders and a global git configuration.
// The tour is already marked as offered unless `tourOffered` is false, so its
// welcome dialog does not cover the window of tests about other things.
export function makeHome({ tourOffered = true } = {}) {
  const root = mkdtempSync(join(tmpdir(), "vostrel-e2e-"));
  const home = join(root, "home");
  mkdirSync(home, { recursive: true });
  if (tourOffered) {
    const dataDir = join(home, ".local/share", "dev.vostrel.desktop");
    mkdirSync(dataDir, { recursive: true });
    writeFileSync(join(dataDir, "tour_offered_v2"), "");
  }
  writeFileSync(
    join(home, ".gitconfig"),
    "[user]\n\tname = E2E User\n\temail = e2e@example.com\n[init]\n\tdefaultBranch = main\n[protocol \"file\"]\n\tallow = always\n",
  );
  return { root, home, cleanup: () => rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }) };
}

export function homeEnv(home) {
  return {
    ...process.env,
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    GIT_CONFIG_NOSYSTEM: "1",
    // The GL driver's shader cache is written in the background; nothing to keep.
    MESA_SHADER_CACHE_DISABLE: "true",
    // No accessibility bus: starting one on a fresh session bus slows the first start.
    NO_AT_BRIDGE: "1",
  };
}

// Launches the program for one test. `home` may be shared between launches to
// test what survives a restart. Returns { session, driver, stop }.
// A start is abandoned and tried again (three tries in all) when
// - WebKitWebDriver never completes the new session (now and then, on a busy
//   machine), or
// - the program could not open its window: Xvfb now and then refuses a
//   connection made quickly after others, and WebKitWebDriver goes on waiting
//   for the program that has ended.
const sessionTimeoutsMs = [30000, 60000, 60000];
export async function launch(options = {}) {
  for (let attempt = 0; ; attempt++) {
    try {
      return await launchOnce(options, sessionTimeoutsMs[attempt]);
    } catch (e) {
      if (!String(e.message).includes("aborted") || attempt === sessionTimeoutsMs.length - 1) throw e;
      const said = e.message.split("\n").slice(1).join(" ").trim().slice(-300);
      process.stderr.write(`e2e: the session did not start${said ? ` (${said})` : ""}; starting again\n`);
    }
  }
}

// `binary` is the program to start (VOSTREL_BIN unless given).
async function launchOnce({ home, env = {}, binary = process.env.VOSTREL_BIN }, sessionTimeoutMs) {
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...homeEnv(home), ...env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let driverErr = "";
  const windowless = new AbortController();
  driver.stderr.on("data", (d) => {
    driverErr += d;
    if (driverErr.includes("failed to initialise GTK")) windowless.abort();
  });
  await waitForDriver(base, driver);
  let session;
  try {
    session = await newSession(
      base,
      { "webkitgtk:browserOptions": { binary, args: ["--automation"] } },
      sessionTimeoutMs,
      windowless.signal,
    );
  } catch (e) {
    driver.kill();
    await new Promise((r) => (driver.exitCode !== null ? r() : driver.on("exit", r)));
    await waitForExit(home);
    throw new Error(`${e.message}\n${driverErr}`);
  }
  await session.setImplicitWait(5000);
  await session.waitFor("return document.readyState === 'complete' && !!window.vostrel");
  return {
    session,
    driver,
    // What the driver and the program have written to standard error so far.
    errors: () => driverErr,
    async stop() {
      try {
        await session.close();
      } catch {}
      driver.kill();
      await new Promise((r) => (driver.exitCode !== null ? r() : driver.on("exit", r)));
      await waitForExit(home);
    },
  };
}

// One program for a whole suite: a fresh user, launched before the suite's
// tests and stopped after them. Returns an object whose `app` and `user` are
// filled once the suite starts.
export function appForSuite({ before, after }, options = {}) {
  const suite = { user: null, app: null };
  before(async () => {
    suite.user = makeHome();
    suite.app = await launch({ home: suite.user.home, ...options });
  });
  after(async () => {
    await suite.app?.stop();
    suite.user?.cleanup();
  });
  return suite;
}
