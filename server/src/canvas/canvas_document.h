#pragma once

#include <string_view>

namespace tovani {

// Checks that the text is a canvas document: a JSON object with a `nodes`
// list, an `edges` (or older `connections`) list, a `viewport` object and a
// `backgroundMode` text. The text is only scanned, never rebuilt, so the stored
// document stays exactly as sent. Throws ApiError 400 otherwise.
void requireCanvasDocument(std::string_view text);

}  // namespace tovani
