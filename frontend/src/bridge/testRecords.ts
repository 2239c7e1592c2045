// Records shared by the bridge's tests: one successful result in its wire
// and its front-end form.

import type { CommandResult } from "./types";

export const wireSuccess = {
  success: true,
  auth_error: false,
  network_error: false,
  conflict: false,
  non_fast_forward: false,
  raw_stderr: null,
  data: { after: "b" } as unknown,
  command: "git pull",
};

export const successResult: CommandResult = {
  success: true,
  authError: false,
  networkError: false,
  conflict: false,
  nonFastForward: false,
  rawStderr: null,
  data: { after: "b" },
  command: "git pull",
};
