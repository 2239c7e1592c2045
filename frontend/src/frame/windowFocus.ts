// Whether the window has the keyboard focus. Endless decorative animations
// stand still while it has not, so a window left in the background costs
// nothing; they go on where they stood when it comes back.
import { useSyncExternalStore } from "react";

let focused = typeof document === "undefined" || typeof document.hasFocus !== "function" || document.hasFocus();
const listeners = new Set<() => void>();

function set(next: boolean) {
  if (next === focused) return;
  focused = next;
  for (const listener of [...listeners]) listener();
}

if (typeof window !== "undefined") {
  window.addEventListener("focus", () => set(true));
  window.addEventListener("blur", () => set(false));
}

export function isWindowFocused(): boolean {
  return focused;
}

export function subscribeWindowFocus(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useWindowFocused(): boolean {
  return useSyncExternalStore(subscribeWindowFocus, isWindowFocused, isWindowFocused);
}
