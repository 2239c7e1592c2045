#pragma once

namespace shell {

// Defines window.vostrel.invoke(cmd, args) in the page. The reply is one
// string: "1" and the JSON answer, or "0" and the error text, which becomes
// the promise's rejection value as it stands.
inline constexpr const char* kBridgeScript = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vostrel;
  if (!handler) return;
  const invoke = (cmd, args) =>
    handler.postMessage(JSON.stringify({ cmd: String(cmd), args: args === undefined ? {} : args })).then((reply) => {
      if (reply.charCodeAt(0) === 49) return JSON.parse(reply.slice(1));
      throw reply.slice(1);
    });
  Object.defineProperty(window, "vostrel", { value: Object.freeze({ invoke }), writable: false, configurable: false });
})();)JS";

}  // namespace shell
