// Moving the keyboard focus away from the program's window and back, as
// switching to another program does (Xvfb has no window manager).

import { execFileSync, spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

// Gives the focus to a small window of its own; `release()` closes it.
export async function focusElsewhere() {
  const child = spawn("python3", [join(here, "focus_elsewhere.py")], { stdio: ["pipe", "pipe", "inherit"] });
  await new Promise((resolve, reject) => {
    child.stdout.once("data", resolve);
    child.once("exit", (code) => reject(new Error(`focus_elsewhere.py exited with ${code}`)));
  });
  return {
    async release() {
      child.stdin.end();
      await new Promise((r) => (child.exitCode !== null ? r() : child.once("exit", r)));
    },
  };
}

// Focuses the program's window. GTK also names its hidden leader window after
// the program; only the mapped one can take the focus.
export function focusWindow(name) {
  const ids = execFileSync("xdotool", ["search", "--name", `^${name}$`], { encoding: "utf8" }).trim().split("\n");
  for (const id of ids) {
    try {
      execFileSync("xdotool", ["windowfocus", "--sync", id], { stdio: "ignore" });
      return id;
    } catch {}
  }
  throw new Error(`no window named ${name} could take the focus`);
}
