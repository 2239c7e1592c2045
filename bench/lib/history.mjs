// Synthetic histories for the window benchmarks, written by git fast-import.

import { execFileSync } from "node:child_process";
import { join } from "node:path";

// Main with a side branch of three commits merged back every ten commits.
export function makeHistory(root, env, count, name = "long") {
  const repo = join(root, name);
  execFileSync("git", ["init", "-q", "-b", "main", repo], { env });
  const parts = [];
  let mark = 0;
  let main = 0;
  const commit = (ref, from, merge, message) => {
    mark += 1;
    let text = `commit ${ref}\nmark :${mark}\ncommitter Bench <b@example.com> ${1600000000 + mark * 60} +0000\n`;
    text += `data ${message.length}\n${message}\n`;
    if (from) text += `from :${from}\n`;
    if (merge) text += `merge :${merge}\n`;
    parts.push(text + "\n");
    return mark;
  };
  while (mark < count) {
    main = commit("refs/heads/main", main, 0, `work ${mark}`);
    if (mark % 10 === 0) {
      let side = main;
      for (let i = 0; i < 3; i++) side = commit("refs/heads/side", side, 0, `side ${mark}`);
      main = commit("refs/heads/main", main, side, `merge ${mark}`);
    }
  }
  execFileSync("git", ["-C", repo, "fast-import", "--quiet"], { env, input: parts.join(""), maxBuffer: 1 << 28 });
  execFileSync("git", ["-C", repo, "checkout", "-q", "main"], { env });
  return repo;
}
