/*
 * Holds the desktop application's fixed identity, page scheme and main window settings; the start
 * address repeats the scheme in kPageScheme, so both must change together.
 */
#pragma once

#include "platform/desktop_shell.h"

namespace tovani {

inline AppIdentity appIdentity() { return {"Tovani AI 漫剧工坊", "com.tovani.manju", TOVANI_VERSION}; }

inline constexpr std::string_view kPageScheme = "tovani";

inline WindowConfig mainWindowConfig() {
  return {
      .label = "main",
      .title = "Tovani AI 漫剧工坊",
      .width = 1440,
      .height = 900,
      .minWidth = 1050,
      .minHeight = 680,
      .startAddress = "tovani://app/index.html",
  };
}

}  // namespace tovani
