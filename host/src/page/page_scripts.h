#pragma once

#include <string_view>

namespace tovani {

// The host's handlers live in a script world of their own: a page's scripts
// (and those of any frame it embeds, such as another site's iframe) cannot
// see them. Only the host's own scripts in that world talk to them.
inline constexpr std::string_view kHostScriptWorld = "tovani-host";
// Names of the web view's script message handlers in that world.
inline constexpr std::string_view kBridgeHandlerName = "tovani";
inline constexpr std::string_view kOpenLinkHandlerName = "tovaniOpenLink";
// The host's scripts run only in pages served from its own scheme.
inline constexpr std::string_view kOwnPagesPattern = "tovani://app/*";

// Page world, top frame, document start: installs
// window.__TOVANI_HOST__.invoke(name, args), which hands the JSON text
// {"name":…, "args":{…}} to the host world by a DOM event on the document
// and resolves with the parsed JSON answer.
std::string_view pageBridgeScript();

// Host world, top frame, document start: takes those events, posts them to
// the bridge handler and sends the answer back the same way.
std::string_view hostBridgeScript();

// Host world, every frame of our pages, document end: sends clicks on
// anchors with target "_blank" and an http(s)/mailto/tel address to the
// open-link handler instead of navigating.
std::string_view linkOpeningScript();

// Logs "tovani-first-paint <epoch ms> <ms since navigation>" on the page's
// first contentful paint;
// the start-up benchmark reads it from the console.
std::string_view firstPaintReportScript();

// The same rule on the host's side, so a page cannot ask for anything else.
bool isExternalLinkAddress(std::string_view address);

}  // namespace tovani
