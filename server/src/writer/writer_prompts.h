#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "writer/story_context.h"

namespace tovani {

// How much of a chapter's end (in bytes, never splitting a character) the
// assist operations show the model.
constexpr std::size_t kAssistContextBytes = 6000;

struct WriterPrompt {
  std::string system;
  std::string user;
};

// Asks for a whole writing structure as one JSON object.
WriterPrompt planPrompt(std::string_view kind, std::string_view brief);
// Asks for the text of one planned chapter or scene; `previousText` is the end
// of the text before it, for continuity.
WriterPrompt draftPrompt(const StoryContext& story, const boost::json::object& planItem, std::string_view previousText);
// The assist operations on one chapter: "continue", "polish", "summary", "outline", "breakdown".
// `chapterText` is cut to its last kAssistContextBytes.
WriterPrompt assistPrompt(const StoryContext& story, std::string_view operation, std::string_view chapterTitle,
                          std::string_view chapterText);

// The last `count` characters of a text, never cutting a character in two.
std::string lastCharacters(std::string_view text, std::size_t count);

}  // namespace tovani
