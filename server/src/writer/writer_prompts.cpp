/*
 * Builds the Chinese prompts for the writing operations as a system text and a user text.
 * planPrompt starts from the brief alone, while draftPrompt and assistPrompt open with
 * storyBackground, so both show the model the same creative state, characters and locations before
 * their own instruction. The project kind picks the persona and the wording, for a script or for a
 * novel. Nothing here calls the model or touches the store.
 */
#include "writer/writer_prompts.h"

#include "projects/project_types.h"
#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

// Counted in bytes by lastCharacters: at three UTF-8 bytes for a common Chinese character, this is
// about 500 characters.
constexpr std::size_t kContextCharacters = 1500;

std::string systemFor(std::string_view kind) {
  return kind == kScriptProject ? "你是资深的中国漫剧编剧，擅长把故事拆成可拍摄的分场和镜头，写出画面感强、对白精炼的剧本。"
                        : "你是资深的中文长篇小说作者，文笔细腻，擅长人物塑造、悬念铺设和节奏把控。";
}

// A plan member as prompt text: a missing or null one gives "", a string comes without quotes, and
// other values are serialized, so the number 3000 becomes "3000".
std::string field(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  if (!value) return "";
  if (value->is_string()) return std::string(value->get_string());
  if (value->is_null()) return "";
  return json::serialize(*value);
}

// The long-term context every operation carries: creative state and the plan's setting.
std::string storyBackground(const StoryContext& story) {
  // Only this title line is certain; an empty state text or list is left out with its heading, so
  // the model is not shown blank sections.
  std::string text = "【作品】" + story.projectName + "（" + story.kind + "）\n";
  if (!story.state.brief.empty()) text += "【创意】" + story.state.brief + "\n";
  if (!story.state.bible.empty()) text += "【设定】\n" + story.state.bible + "\n";
  if (!story.state.outline.empty()) text += "【大纲】\n" + story.state.outline + "\n";
  if (!story.state.continuity.empty()) text += "【前情与连续性】\n" + story.state.continuity + "\n";
  if (const auto* characters = story.structure.if_contains("characters");
      characters && characters->is_array() && !characters->get_array().empty()) {
    text += "【人物】" + json::serialize(*characters) + "\n";
  }
  if (const auto* locations = story.structure.if_contains("locations");
      locations && locations->is_array() && !locations->get_array().empty()) {
    text += "【地点】" + json::serialize(*locations) + "\n";
  }
  return text;
}

}  // namespace

// `count` is in bytes, so the result can be up to three bytes shorter than asked. With three
// Chinese characters (9 bytes) and count 4, start is 5, inside the second character; it moves to 6
// and the last 3 bytes are returned.
std::string lastCharacters(std::string_view text, std::size_t count) {
  if (text.size() <= count) return std::string(text);
  std::size_t start = text.size() - count;
  // Step forward past continuation bytes to the start of a character.
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  return std::string(text.substr(start));
}

WriterPrompt planPrompt(std::string_view kind, std::string_view brief) {
  const bool script = kind == kScriptProject;
  std::string user = "请根据下面的一句话创意，为一部" + std::string(kind) + "制定完整的创作规划。\n创意：" +
                     std::string(brief) +
                     "\n\n只输出一个 JSON 对象，不要输出其他文字。字段如下：\n"
                     "- bible: {premise 核心设定, genre 类型, tone 基调, world 世界观, themes 主题, rules 世界规则}\n"
                     "- characters: [{name, role, description, goal, flaw, voice, appearance}]，3 到 6 个\n"
                     "- locations: [{name, description, visualNotes}]\n"
                     "- arcs: [{title, summary, objective, conflict, turningPoint, hook}]\n";
  // Both branches ask for both lists, with the one that does not fit the kind empty, so the answer
  // has the same members either way.
  if (script) {
    user +=
        "- scenes: [{sceneNo, title, location, timeOfDay, objective, conflict, turningPoint, cast: [人物名], "
        "props: [道具], visualFocus, shots: [{shotNo, shotSize, camera, action, dialogue, sfx, transition, "
        "duration 秒数}]}]，6 到 12 场，每场 3 到 6 个镜头\n"
        "- chapterPlans: []\n";
  } else {
    user +=
        "- chapterPlans: [{volumeNo, chapterNo, title, objective, conflict, turningPoint, hook, targetWords}]，"
        "8 到 12 章\n"
        "- scenes: []\n";
  }
  return {systemFor(kind), user};
}

WriterPrompt draftPrompt(const StoryContext& story, const json::object& planItem, std::string_view previousText) {
  std::string user = storyBackground(story);
  if (!previousText.empty()) user += "【上文结尾】\n" + lastCharacters(previousText, kContextCharacters) + "\n";
  if (story.isScript()) {
    user += "【本场规划】" + json::serialize(planItem) +
            "\n\n请按本场规划写出完整的剧本正文：场景标题行（地点、时间），动作描写，人物对白，"
            "按镜头顺序推进。只输出剧本正文。";
  } else {
    // With targetWords 3000 the request says "，约 3000 字"; without the member the length is not
    // mentioned.
    const auto words = field(planItem, "targetWords");
    user += "【本章规划】" + json::serialize(planItem) + "\n\n请按本章规划写出完整的小说正文" +
            (words.empty() ? std::string() : "，约 " + words + " 字") +
            "，完成本章目标、冲突与转折，并在结尾留下钩子。只输出正文，不要输出标题。";
  }
  return {systemFor(story.kind), user};
}

WriterPrompt assistPrompt(const StoryContext& story, std::string_view operation, std::string_view chapterTitle,
                          std::string_view chapterText) {
  // The cut uses the same limit that assist in writer_routes.cpp applies beforehand, so a text
  // already cut there passes through unchanged.
  std::string user = storyBackground(story) + "【当前" + (story.isScript() ? "场次" : "章节") + "】" +
                     std::string(chapterTitle) + "\n" + lastCharacters(chapterText, kAssistContextBytes) + "\n\n";
  if (operation == "continue") {
    user += "请紧接上文续写下一段（约 800 字），保持人物、语气和设定一致。只输出续写的新内容，不要重复上文。";
  } else if (operation == "polish") {
    user += "请润色本" + std::string(story.isScript() ? "场" : "章") +
            "全文：修正语病，增强画面感和节奏，保留情节与人物不变。只输出润色后的完整正文。";
  } else if (operation == "summary") {
    user += "请为本章写一段 200 字以内的章节摘要，并列出需要在后文保持一致的人物状态、线索和伏笔。";
  } else if (operation == "outline") {
    user += "请根据目前的进展规划后续 5 章的大纲，每章一行：章节号、标题和主要事件。";
  } else {
    // "breakdown" ends up here; runWriter has turned away unknown operation names before this is
    // called.
    user += "请把本场拆解为场次表：每行一个镜头，包含镜号、景别、机位运动、画面动作、对白或旁白、音效。";
  }
  return {systemFor(story.kind), user};
}

}  // namespace tovani
