#pragma once

namespace shell {

// Hands links that would open a new window (target "_blank", or Ctrl or Shift
// held) to the desktop's default handler instead of the web view, for the
// schemes the opener accepts. Listens on the window so that any handler of
// the page runs first and can cancel the click.
inline constexpr const char* kOpenerLinkScript = R"JS((() => {
  window.addEventListener("click", (e) => {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    const a = e.composedPath().find((n) => n instanceof Node && n.nodeName.toUpperCase() === "A");
    if (!a || !a.href) return;
    if (a.target !== "_blank" && !e.ctrlKey && !e.shiftKey) return;
    let url;
    try { url = new URL(a.href); } catch (_) { return; }
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    e.preventDefault();
    window.vostrel.invoke("plugin:opener|open_url", { url: url.toString() }).catch(() => {});
  });
})();)JS";

}  // namespace shell
