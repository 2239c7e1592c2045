// The one road to the back end. The shell injects `window.vostrel.invoke` at
// document start; it resolves with the parsed JSON answer or rejects with the
// back end's plain error string. Tests replace it with `setInvokeForTests`.

export type InvokeArgs = Record<string, unknown>;
export type InvokeFn = (cmd: string, args?: InvokeArgs) => Promise<unknown>;

declare global {
  interface Window {
    vostrel?: { invoke: InvokeFn };
  }
}

let override: InvokeFn | null = null;

export function setInvokeForTests(fn: InvokeFn | null): void {
  override = fn;
}

export function invoke<T>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  if (override) return override(cmd, args) as Promise<T>;
  const bridge = typeof window !== "undefined" ? window.vostrel : undefined;
  if (!bridge) return Promise.reject("the back end is not reachable from this page");
  return bridge.invoke(cmd, args) as Promise<T>;
}
