/*
 * Turns a model's plan answer into a structure of known shape and derives a readable creative
 * state from it. readPlanAnswer checks the essentials, fills in missing numbers and builds a new
 * object. creativeStateFromPlan reads its members without checking them again, so it must be given
 * an object of that shape. Answers without a premise or without titled items end in a 502.
 */
#include "writer/plan_reading.h"

#include "projects/project_types.h"
#include "util/api_error.h"
#include "util/text.h"

namespace tovani {

namespace json = boost::json;

namespace {

const char* const kUnusablePlan = "模型返回的规划无法使用，请重试";

std::string text(const json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  // Trimmed, so a value made of blanks counts as empty in the checks below.
  return value && value->is_string() ? std::string(trim(value->get_string())) : std::string();
}

json::array objectList(const json::object& answer, std::string_view key) {
  json::array items;
  if (const auto* list = answer.if_contains(key); list && list->is_array()) {
    for (const auto& item : list->get_array()) {
      // Items that are not objects are dropped, which lets later code call get_object() on each
      // item without a check.
      if (item.is_object()) items.push_back(item);
    }
  }
  return items;
}

// Numbers the model left out or gave as text follow the item's position.
void number(json::object& item, std::string_view key, std::int64_t position) {
  const auto* value = item.if_contains(key);
  if (!value || !value->is_number()) item[key] = position;
}

void requireTitles(const json::array& items) {
  if (items.empty()) throw ApiError(502, kUnusablePlan);
  for (const auto& item : items) {
    if (text(item.get_object(), "title").empty()) throw ApiError(502, kUnusablePlan);
  }
}

}  // namespace

json::object readPlanAnswer(const json::object& answer, std::string_view kind) {
  const json::object* source = &answer;
  // Some models wrap the plan in one more object.
  for (const char* wrapper : {"structure", "plan"}) {
    // Both names are looked up in the outer answer, so "plan" wins when both hold objects, and
    // deeper nesting is not followed.
    if (const auto* inner = answer.if_contains(wrapper); inner && inner->is_object()) source = &inner->get_object();
  }
  const auto* bible = source->if_contains("bible");
  if (!bible || !bible->is_object() || text(bible->get_object(), "premise").empty()) {
    throw ApiError(502, kUnusablePlan);
  }
  json::object structure;
  json::object cleanBible;
  for (const char* key : {"premise", "genre", "tone", "world", "themes", "rules"}) {
    cleanBible[key] = text(bible->get_object(), key);
  }
  structure["bible"] = std::move(cleanBible);
  structure["characters"] = objectList(*source, "characters");
  structure["locations"] = objectList(*source, "locations");
  structure["arcs"] = objectList(*source, "arcs");
  json::array chapterPlans = objectList(*source, "chapterPlans");
  json::array scenes = objectList(*source, "scenes");
  // Only the list that belongs to the kind must be filled and titled; the other may be empty.
  requireTitles(kind == kScriptProject ? scenes : chapterPlans);
  for (std::size_t index = 0; index < chapterPlans.size(); ++index) {
    auto& plan = chapterPlans[index].get_object();
    number(plan, "volumeNo", 1);
    // If the second plan gives chapterNo as the text "2" or omits it, it gets the number 2, its
    // index plus one.
    number(plan, "chapterNo", static_cast<std::int64_t>(index + 1));
    // Overwrites any chapter link the model supplied.
    plan["chapterId"] = nullptr;
  }
  for (std::size_t index = 0; index < scenes.size(); ++index) {
    auto& scene = scenes[index].get_object();
    number(scene, "sceneNo", static_cast<std::int64_t>(index + 1));
    scene["chapterId"] = nullptr;
    if (const auto* shots = scene.if_contains("shots"); shots && shots->is_array()) {
      json::array numbered;
      for (const auto& shot : shots->get_array()) {
        if (!shot.is_object()) continue;
        json::object copy = shot.get_object();
        // Positions count only the shots kept: an object, a string and an object give shots 1 and
        // 2.
        number(copy, "shotNo", static_cast<std::int64_t>(numbered.size() + 1));
        numbered.push_back(std::move(copy));
      }
      // Assigned after the loop, because shots points into the array that this replaces.
      scene["shots"] = std::move(numbered);
    }
  }
  structure["chapterPlans"] = std::move(chapterPlans);
  structure["scenes"] = std::move(scenes);
  return structure;
}

CreativeState creativeStateFromPlan(const json::object& structure, std::string_view kind, std::string brief) {
  CreativeState state;
  state.kind = std::string(kind);
  state.brief = std::move(brief);
  const auto& bible = structure.at("bible").get_object();
  state.bible = "核心设定：" + text(bible, "premise");
  const std::pair<const char*, const char*> labels[] = {{"genre", "类型"}, {"tone", "基调"}, {"world", "世界观"}};
  for (const auto& [key, label] : labels) {
    // An empty part adds no line; themes and rules are not copied into this text.
    if (const auto value = text(bible, key); !value.empty()) state.bible += std::string("\n") + label + "：" + value;
  }
  for (const auto& character : structure.at("characters").get_array()) {
    const auto& fields = character.get_object();
    const auto role = text(fields, "role");
    const auto about = text(fields, "description");
    // Name 林 with role 主角 and no description gives "人物 · 林（主角）".
    state.bible += "\n人物 · " + text(fields, "name") + (role.empty() ? "" : "（" + role + "）") +
                   (about.empty() ? "" : "：" + about);
  }
  const bool script = kind == kScriptProject;
  for (const auto& item : structure.at(script ? "scenes" : "chapterPlans").get_array()) {
    const auto& fields = item.get_object();
    // The model's number may be an integer or a floating-point value; to_number<double> accepts
    // either, and the cast drops a fraction, so 2.5 becomes 2.
    const auto number = static_cast<std::int64_t>(fields.at(script ? "sceneNo" : "chapterNo").to_number<double>());
    const auto goal = text(fields, "objective");
    if (!state.outline.empty()) state.outline += "\n";
    // A chapterNo of 3, title 雨夜 and objective 相遇 give "第3章 雨夜：相遇".
    state.outline += (script ? "场景" + std::to_string(number) : "第" + std::to_string(number) + "章") + " " +
                     text(fields, "title") + (goal.empty() ? "" : "：" + goal);
  }
  state.continuity = "规划已生成，等待确认";
  return state;
}

}  // namespace tovani
