/*
 * Holds the JavaScript the web view runs, as raw string literals, and a matching C++ test for link
 * addresses. A call from the page gets a numeric id, crosses to the host world as a cancelable DOM
 * event, is posted to the message handler, and comes back as a reply event that settles the
 * promise kept under that id. Event details are JSON text in both directions, so the two script
 * worlds exchange plain strings.
 */
#include "page/page_scripts.h"

#include <array>

namespace tovani {

// `pending` maps a call's id to its resolve and reject; the first reply with that id removes the
// entry, so a repeated one is ignored. A successful answer is parsed twice: event.detail gives
// {id, ok, value}, and value is itself JSON text, so "null" resolves to null. dispatchEvent
// returns true when no listener cancelled the event, and the call is then rejected at once.
std::string_view pageBridgeScript() {
  return R"JS((() => {
  if (location.protocol !== 'tovani:' || window.__TOVANI_HOST__) return;
  const pending = new Map();
  let lastId = 0;
  const asError = (reason) =>
    reason instanceof Error ? reason : new Error(typeof reason === 'string' ? reason : String(reason && reason.message || reason));
  document.addEventListener('tovani-host:reply', (event) => {
    let reply;
    try {
      reply = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pending.get(reply && reply.id);
    if (!call) return;
    pending.delete(reply.id);
    if (!reply.ok) return call.reject(asError(reply.error));
    try {
      call.resolve(JSON.parse(reply.value));
    } catch (error) {
      call.reject(asError(error));
    }
  });
  const invoke = (name, args) => {
    let message;
    try {
      message = JSON.stringify({ name: String(name), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(asError(error));
    }
    const id = ++lastId;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      const call = new CustomEvent('tovani-host:call', { detail: JSON.stringify({ id, message }), cancelable: true });
      // The host world cancels the event it takes; an event nobody took
      // would otherwise leave the promise pending for ever.
      if (document.dispatchEvent(call)) {
        pending.delete(id);
        reject(new Error('桌面端命令通道不可用'));
      }
    });
  };
  Object.defineProperty(window, '__TOVANI_HOST__', { value: Object.freeze({ invoke }) });
})();
)JS";
}

// preventDefault comes after the message has passed its checks, because cancelling the event
// promises the page script an answer. The caller's id is copied unchanged into the reply.
std::string_view hostBridgeScript() {
  return R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tovani;
  if (location.protocol !== 'tovani:' || !handler) return;
  const answer = (reply) => document.dispatchEvent(new CustomEvent('tovani-host:reply', { detail: JSON.stringify(reply) }));
  document.addEventListener('tovani-host:call', (event) => {
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    if (!call || typeof call.message !== 'string') return;
    event.preventDefault();
    handler.postMessage(call.message).then(
      (value) => answer({ id: call.id, ok: true, value }),
      (reason) => answer({ id: call.id, ok: false, error: String(reason && reason.message || reason) }));
  });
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

// `buffered: true` also delivers a paint that happened before the observer was registered. With a
// timeOrigin of 1000000 and a startTime of 250 it logs 1000250 and 250.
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
    // Something must follow the prefix: "tel:" is refused and "tel:1" passes. The comparison is
    // case-sensitive, which suits anchor.href, whose scheme is already in lower case.
    if (address.starts_with(prefix) && address.size() > prefix.size()) return true;
  }
  return false;
}

}  // namespace tovani
