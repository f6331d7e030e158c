#pragma once

#include <string_view>

namespace tovani {

// Names of the web view's script message handlers.
inline constexpr std::string_view kBridgeHandlerName = "tovani";
inline constexpr std::string_view kOpenLinkHandlerName = "tovaniOpenLink";

// Installs window.__TOVANI_HOST__.invoke(name, args) in the host's own pages.
// It posts the JSON text {"name":…, "args":{…}} to the bridge handler and
// expects JSON text back. Inject at document start, in every frame.
std::string_view bridgeScript();

// Sends clicks on anchors with target "_blank" and an http(s)/mailto/tel
// address to the open-link handler instead of navigating. Inject into every
// page and frame.
std::string_view linkOpeningScript();

// Logs "tovani-first-paint <epoch ms> <ms since navigation>" on the page's
// first contentful paint;
// the start-up benchmark reads it from the console.
std::string_view firstPaintReportScript();

// The same rule on the host's side, so a page cannot ask for anything else.
bool isExternalLinkAddress(std::string_view address);

}  // namespace tovani
