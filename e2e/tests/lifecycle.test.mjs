// The program as a desktop starts it: no automation, possibly with its
// standard streams closed, ended by the window's close button.

import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { it } from "node:test";
import { homeEnv, makeHome } from "../lib/app.mjs";

const here = dirname(fileURLToPath(import.meta.url));

function findWindow(name) {
  return execFileSync("xdotool", ["search", "--sync", "--onlyvisible", "--name", `^${name}$`], {
    timeout: 20000,
  })
    .toString()
    .trim()
    .split("\n")[0];
}

it("starts with its standard streams closed and exits 0 when the window is closed", async () => {
  const user = makeHome();
  try {
    // "ignore" hands the child /dev/null; closing needs a shell: `exec <&- >&- 2>&-`.
    const child = spawn("sh", ["-c", 'exec "$0" <&- >&- 2>&-', process.env.VOSTREL_BIN], {
      env: homeEnv(user.home),
      stdio: "ignore",
    });
    const exited = new Promise((resolve) => child.on("exit", (code, signal) => resolve({ code, signal })));
    const window = findWindow("Vostrel");
    assert.match(window, /^\d+$/);
    execFileSync("python3", [join(here, "../lib/close_window.py"), window]);
    assert.deepEqual(await exited, { code: 0, signal: null });
  } finally {
    user.cleanup();
  }
});
