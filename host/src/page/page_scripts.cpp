#include "page/page_scripts.h"

#include <array>

namespace tovani {

std::string_view bridgeScript() {
  return R"JS((() => {
  if (location.protocol !== 'tovani:' || window.__TOVANI_HOST__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tovani;
  if (!handler) return;
  const asError = (reason) =>
    reason instanceof Error ? reason : new Error(typeof reason === 'string' ? reason : String(reason && reason.message || reason));
  const invoke = (name, args) => {
    let message;
    try {
      message = JSON.stringify({ name: String(name), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(asError(error));
    }
    return handler.postMessage(message).then((reply) => JSON.parse(reply), (reason) => { throw asError(reason); });
  };
  Object.defineProperty(window, '__TOVANI_HOST__', { value: Object.freeze({ invoke }) });
})();
)JS";
}

std::string_view linkOpeningScript() {
  return R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tovaniOpenLink;
  if (!handler) return;
  const external = /^(https?:\/\/|mailto:|tel:)/;
  const onClick = (event) => {
    const anchor = event.target instanceof Element ? event.target.closest('a') : null;
    if (!anchor) return;
    const address = anchor.href;
    if (!address || !external.test(address) || anchor.target !== '_blank') return;
    event.preventDefault();
    handler.postMessage(address);
  };
  const install = () => document.body && document.body.addEventListener('click', onClick);
  if (document.readyState === 'complete' || document.readyState === 'interactive') install();
  else document.addEventListener('DOMContentLoaded', install);
})();
)JS";
}

std::string_view firstPaintReportScript() {
  return R"JS(new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) {
    if (entry.name === 'first-contentful-paint') console.log('tovani-first-paint', performance.timeOrigin + entry.startTime, entry.startTime);
  }
}).observe({ type: 'paint', buffered: true });
)JS";
}

bool isExternalLinkAddress(std::string_view address) {
  constexpr std::array<std::string_view, 4> kPrefixes{"http://", "https://", "mailto:", "tel:"};
  for (std::string_view prefix : kPrefixes) {
    if (address.starts_with(prefix) && address.size() > prefix.size()) return true;
  }
  return false;
}

}  // namespace tovani
