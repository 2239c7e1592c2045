// The one font list for code, command lines, hashes and paths.
export const monospace = "ui-monospace, monospace";
