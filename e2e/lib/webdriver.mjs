// A small WebDriver client over fetch, enough for our end-to-end tests.

export class WebDriverError extends Error {}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    const res = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (!res.ok) throw new WebDriverError(`${method} ${path}: ${json.value?.error}: ${json.value?.message}`);
    return json.value;
  }

  title() {
    return this.command("GET", "/title");
  }
  windowRect() {
    return this.command("GET", "/window/rect");
  }
  setImplicitWait(ms) {
    return this.command("POST", "/timeouts", { implicit: ms, script: 60000 });
  }
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }
  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }
  // Calls window.vostrel.invoke in the page; resolves to {ok, value} or {ok:false, error}.
  invoke(cmd, args) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.vostrel.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: true, value }),
         (error) => done({ ok: false, error }));`,
      [cmd, args ?? {}],
    );
  }
  async find(css) {
    const el = await this.command("POST", "/element", { using: "css selector", value: css });
    return Object.values(el)[0];
  }
  async findAll(css) {
    const els = await this.command("POST", "/elements", { using: "css selector", value: css });
    return els.map((el) => Object.values(el)[0]);
  }
  async text(css) {
    const id = await this.find(css);
    return this.command("GET", `/element/${id}/text`);
  }
  async click(css) {
    const id = await this.find(css);
    return this.command("POST", `/element/${id}/click`, {});
  }
  async type(css, text) {
    const id = await this.find(css);
    return this.command("POST", `/element/${id}/value`, { text });
  }
  // Polls `predicate` (a script returning a truthy value) until it holds.
  async waitFor(script, timeoutMs = 10000, args = []) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.execute(script, args);
      if (value) return value;
      if (Date.now() > deadline) throw new WebDriverError(`timed out waiting for: ${script}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  // Polls `script` until it returns `expected`; a time-out names the last value seen.
  async waitForValue(script, expected, timeoutMs = 10000, args = []) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const seen = await this.execute(script, args);
      if (seen === expected) return seen;
      if (Date.now() > deadline)
        throw new WebDriverError(`timed out waiting for ${JSON.stringify(expected)}, last seen ${JSON.stringify(seen)}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  screenshot() {
    return this.command("GET", "/screenshot");
  }
  close() {
    return this.command("DELETE", "");
  }
}

// `abandon`, when given, ends the wait early (the browser is known to be gone).
export async function newSession(base, capabilities, timeoutMs = 60000, abandon = null) {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const res = await fetch(`${base}/session`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }),
      signal: abandon ? AbortSignal.any([controller.signal, abandon]) : controller.signal,
    });
    const json = await res.json();
    if (!res.ok) throw new WebDriverError(`new session: ${json.value?.error}: ${json.value?.message}`);
    return new Session(base, json.value.sessionId);
  } finally {
    clearTimeout(timer);
  }
}
