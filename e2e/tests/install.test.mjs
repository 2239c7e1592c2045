// The installed program finds its web process folder: installed with
// `cmake --install` from the build it was given, started through the link in
// bin, its page's web process carries the extension from the installed folder.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, it } from "node:test";
import { childNamed, programPid } from "../../bench/lib/processes.mjs";
import { launch, makeHome } from "../lib/app.mjs";

const build = dirname(process.env.VOSTREL_BIN);
const installable = existsSync(join(build, "cmake_install.cmake"));

let user, app;
before(() => {
  user = makeHome();
});
after(async () => {
  await app?.stop();
  user?.cleanup();
});

it("starts from its installed place with the web process folder", { skip: !installable && "not a build folder" }, async () => {
  const prefix = join(user.root, "prefix");
  execFileSync("cmake", ["--install", build, "--prefix", prefix], { stdio: "ignore" });
  const installed = join(prefix, "bin", "vostrel");
  app = await launch({ home: user.home, binary: installed });
  await app.session.waitFor(`return [...document.querySelectorAll("button")].some((b) => b.textContent.includes("choose a folder"))`, 20000);

  const web = childNamed(programPid(installed, user.home), "WebKitWebProces");
  assert.ok(web, "the web process was found");
  const maps = readFileSync(`/proc/${web}/maps`, "utf8");
  assert.ok(maps.includes(join(prefix, "lib/vostrel/web-process/libvostrel_web_process.so")), "the installed extension is loaded");
  assert.match(app.errors(), /the page's memory is released by the web process extension/);
});
