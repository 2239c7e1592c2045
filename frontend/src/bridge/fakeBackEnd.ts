// Tests answer the bridge from a table of handlers, one per command, and
// read back every call that was made; an unknown command is rejected the way
// the back end rejects it.
import { setInvokeForTests, type InvokeArgs } from "./invoke";

export type Handler = (args: InvokeArgs) => unknown;

export function backEnd(handlers: Record<string, Handler>): [string, InvokeArgs][] {
  const calls: [string, InvokeArgs][] = [];
  setInvokeForTests(async (cmd, args = {}) => {
    calls.push([cmd, args]);
    const handler = handlers[cmd];
    if (!handler) throw `command ${cmd} not found`;
    return handler(args);
  });
  return calls;
}
