/*
 * Answers the operations of POST /ai/writer: runWriter checks the request, gathers what it needs
 * into a WriterCall and hands that to plan, draft or assist. The three share one order: build a
 * prompt, wait for the model, then store the result inside a single changeWriting call, so a
 * failed model call stores nothing. plan replaces the structure and creative state, draft turns
 * planned items into chapters and links them, and assist works on one existing chapter. Chapters
 * can change while the model writes, so draft and assist look them up again before writing.
 */
#include "writer/writer_routes.h"

#include <algorithm>

#include "ai/chat_completion.h"
#include "ai/provider_route.h"
#include "auth/authenticate.h"
#include "projects/project_types.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"
#include "util/text.h"
#include "util/text_limits.h"
#include "versions/version_snapshot.h"
#include "writer/lenient_json.h"
#include "writer/plan_reading.h"
#include "writer/writer_prompts.h"
#include "writing/structure_rules.h"
#include "writing/writing_json.h"

namespace tovani {
namespace {

constexpr int kLargestBatch = 5;
// Passed to lastCharacters, which counts bytes: about 100 Chinese characters.
constexpr std::size_t kContinuityCharacters = 300;
constexpr const char* kWouldReplace = "首稿章节已有正文，确认覆盖后才会重新生成";

// One request's data, filled by position in runWriter, so the order of the members matters there.
// The story is a snapshot from before the model call; later changes to the stored chapters do not
// show in it.
struct WriterCall {
  AiContext& context;
  std::string ownerId;
  Project project;
  StoryContext story;
  ProviderAccess access;
  std::string brief;  // as sent, trimmed; may be empty
  std::optional<std::string> chapterId;  // the chapter the page shows, for the assist operations
  bool replace = false;                  // the user agreed to write over a first chapter with text
};

std::string ask(const WriterCall& call, const WriterPrompt& prompt) {
  const json::object request{{"system", prompt.system}, {"prompt", prompt.user}};
  return completeChat(call.access, request).text;
}

// For answers that are prose. An answer with nothing left after plainAnswer becomes a 502 here,
// before the callers store anything, so a chapter is never replaced by an empty text.
std::string askForText(const WriterCall& call, const WriterPrompt& prompt) {
  std::string text = plainAnswer(ask(call, prompt));
  if (text.empty()) throw ApiError(502, "模型没有返回有效内容");
  return text;
}

json::object chapterJson(const Chapter& chapter) {
  return {{"id", chapter.id}, {"title", chapter.title}, {"content", chapter.content}};
}

json::object creativeJson(const WriterCall& call, const CreativeState& state) {
  return creativeStateJson(call.project.id, state);
}

StoredStructure storedStructure(const WriterCall& call, const json::object& structure) {
  return {call.project.type, toJsonText(structure)};
}

// A project without a stored structure gets the empty one, so the code after it deals with empty
// lists and not with a missing structure.
json::object loadStructure(AiContext& context, const std::string& projectId) {
  const auto stored = context.store.writing.loadStructure(projectId);
  return stored ? structureJson(*stored) : emptyStructure();
}

// ---- plan ----

json::value plan(WriterCall& call) {
  if (call.brief.empty()) throw badRequest("请先输入一句话创意");
  // The raw answer is kept, without plainAnswer, because extractJsonObject has to find the JSON
  // object in it.
  const std::string answer = ask(call, planPrompt(call.story.kind, call.brief));
  const auto object = extractJsonObject(answer);
  if (!object) throw ApiError(502, "模型返回的规划无法使用，请重试");
  const json::object planned = readPlanAnswer(*object, call.story.kind);
  json::object structure;
  try {
    // Gives the items their ids and checks the field types. A wrong type is reported as a 400,
    // which would blame the caller for what the model answered, so it is turned into a 502.
    structure = normalizeStructure(planned, randomUuid, nowIso8601());
  } catch (const ApiError&) {
    throw ApiError(502, "模型返回的规划无法使用，请重试");
  }
  const CreativeState state = creativeStateFromPlan(structure, call.story.kind, call.brief);
  // Both are saved in one unit because the state texts are derived from this structure and should
  // not be stored without it.
  call.context.store.writing.changeWriting(call.project.id, [&](WritingUnit& unit) {
    unit.saveStructure(storedStructure(call, structure));
    unit.saveCreativeState(state);
  });
  return json::object{{"operation", "plan"}, {"structure", structure}, {"creativeState", creativeJson(call, state)}};
}

// ---- create and batch ----

json::array& plannedItems(json::object& structure, bool script) {
  // operator[] adds a null member when the list is missing, and the next line makes it an empty
  // array. The returned reference points into `structure`, so changes to the items are changes to
  // the structure; it must not outlive it.
  auto& list = structure[script ? "scenes" : "chapterPlans"];
  if (!list.is_array()) list = json::array();
  return list.as_array();
}

// The chapter title for a planned item. Number 3 with "雨夜" gives "第3章 雨夜", and with no name just
// "第3章". A name that already starts with "第" (or "场景" for a script) is returned as it is, so the
// prefix is not doubled. A missing number counts as 0.
std::string itemTitle(const json::object& item, bool script) {
  const auto* title = item.if_contains("title");
  const std::string name = title && title->is_string() ? std::string(trim(title->get_string())) : "";
  const auto* numberValue = item.if_contains(script ? "sceneNo" : "chapterNo");
  const auto number =
      numberValue && numberValue->is_number() ? static_cast<std::int64_t>(numberValue->to_number<double>()) : 0;
  const std::string prefix = script ? "场景" + std::to_string(number) : "第" + std::to_string(number) + "章";
  if (startsWith(name, script ? "场景" : "第")) return name;
  return name.empty() ? prefix : prefix + " " + name;
}

// Text of spaces alone counts as none, and so does a chapter that was not found, so neither needs
// the user's agreement to be written over.
bool hasText(const std::optional<Chapter>& chapter) { return chapter && !trim(chapter->content).empty(); }

// A missing, null, non-string or empty chapterId all mean the item is not linked. A returned id
// can still belong to a deleted chapter, so callers have to look it up.
std::optional<std::string> linkedChapterId(const json::object& item) {
  const auto* linked = item.if_contains("chapterId");
  if (!linked || !linked->is_string() || linked->get_string().empty()) return std::nullopt;
  return std::string(linked->get_string());
}

// Plans whose chapter was never written or has since been deleted.
std::vector<std::size_t> unwrittenItems(const WriterCall& call, json::array& items) {
  std::vector<std::size_t> open;
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (!items[index].is_object()) continue;
    const auto* chapterId = items[index].get_object().if_contains("chapterId");
    // It is enough that the chapter exists: a linked chapter with empty content still counts as
    // written and is skipped by a batch.
    const bool linked = chapterId && chapterId->is_string() && !chapterId->get_string().empty() &&
                        call.context.store.chapters.findChapter(call.ownerId, chapterId->get_string());
    if (!linked) open.push_back(index);
  }
  return open;
}

// A text from the model that waits to be stored. `item` is an index into the planned items, so the
// chapter id can be written back to the right one.
struct Draft {
  std::size_t item;
  std::string title;
  std::string content;
};

// "create" takes the first planned item, whether or not it has a chapter; "batch" takes up to
// `wanted` items that have none, in plan order. `wanted` plays no part in "create".
json::value draft(WriterCall& call, const std::string& operation, std::size_t wanted) {
  const bool script = call.story.isScript();
  // A working copy: links and statuses are set on it through `items`, and it is saved only at the
  // end.
  json::object structure = call.story.structure;
  json::array& items = plannedItems(structure, script);
  if (items.empty()) throw badRequest("请先生成章节或场景规划");
  std::vector<std::size_t> targets;
  if (operation == "create") {
    targets.push_back(0);
    // Asked before the model writes anything, so a refusal costs nothing.
    const auto linked = items[0].is_object() ? linkedChapterId(items[0].get_object()) : std::nullopt;
    if (linked && !call.replace && hasText(call.context.store.chapters.findChapter(call.ownerId, *linked))) {
      throw ApiError(409, kWouldReplace);
    }
  } else {
    targets = unwrittenItems(call, items);
    if (targets.empty()) throw badRequest("规划中的章节都已生成");
    // With 8 open items and wanted 3, the first 3 are written now and a later batch goes on with
    // the fourth.
    if (targets.size() > wanted) targets.resize(wanted);
  }

  // Every text is written before anything is stored, so a failing model call changes nothing.
  const auto chapters = call.context.store.chapters.listChapters(call.project.id);
  // The first draft follows the end of the last listed chapter, and each later one follows the
  // draft before it, so a batch reads on from text that is not stored yet. This is why the model
  // calls run one after another.
  std::string previous = chapters.empty() ? "" : chapters.back().content;
  std::vector<Draft> drafts;
  for (const auto index : targets) {
    const auto& item = items[index].as_object();
    Draft written{index, itemTitle(item, script), askForText(call, draftPrompt(call.story, item, previous))};
    previous = written.content;
    drafts.push_back(std::move(written));
  }

  json::array writtenChapters;
  Chapter last;
  json::object saved;
  CreativeState state = call.story.state;
  state.kind = call.story.kind;
  // A request without a brief keeps the stored one.
  if (!call.brief.empty()) state.brief = call.brief;
  call.context.store.writing.changeWriting(call.project.id, [&](WritingUnit& unit) {
    for (const auto& written : drafts) {
      auto& item = items[written.item].as_object();
      std::optional<Chapter> chapter;
      // A plan whose chapter was deleted meanwhile gets a new one. Text a user
      // wrote is only written over when they agreed, and is kept as a version.
      if (const auto linked = linkedChapterId(item)) {
        // Checked again although "create" asked before: the user may have typed into the chapter
        // while the model was writing.
        if (hasText(unit.findChapter(*linked))) {
          if (!call.replace) throw ApiError(409, kWouldReplace);
          // The version is added before updateChapter replaces the content; the other way round it
          // would hold the new text.
          unit.addVersion(versionOf(unit.content(), call.project.id, *linked, "重新生成前", operation));
        }
        chapter = unit.updateChapter(*linked, {written.title, written.content, std::nullopt});
      }
      // Covers both an item that had no link and one whose link led to no chapter.
      if (!chapter) chapter = unit.addChapter(written.title, written.content);
      // Without this link the next batch would take the item as unwritten and write it a second
      // time.
      item["chapterId"] = chapter->id;
      item["status"] = "written";
      writtenChapters.push_back(chapterJson(*chapter));
      last = *chapter;
    }
    // Has to come after the loop, as it copies `structure` with the links just set. The answer
    // returns this same copy, so the page sees what was stored.
    saved = normalizeStructure(structure, randomUuid, nowIso8601());
    unit.saveStructure(storedStructure(call, saved));
    // `last` is the final chapter of the batch, so the next prompt's continuity section picks up
    // where this request ended.
    state.continuity = "最新进展：" + last.title + "\n" + lastCharacters(last.content, kContinuityCharacters);
    unit.saveCreativeState(state);
  });

  json::object answer{{"operation", operation},
                      {"chapter", chapterJson(last)},
                      {"creativeState", creativeJson(call, state)},
                      {"structure", std::move(saved)}};
  // "chapter" carries the last one for both operations; only a batch adds the full list.
  if (operation == "batch") answer["chapters"] = std::move(writtenChapters);
  return answer;
}

// ---- assist operations on the chapter the page shows ----

// Callers that name no chapter get the one changed last.
Chapter assistedChapter(const WriterCall& call) {
  if (call.chapterId) {
    auto chapter = call.context.store.chapters.findChapter(call.ownerId, *call.chapterId);
    // The lookup goes by owner, so a chapter from another project of the same user would be found
    // too; the project check turns it away with the same answer as a missing one.
    if (!chapter || chapter->projectId != call.project.id) throw notFound("章节不存在");
    return std::move(*chapter);
  }
  const auto chapters = call.context.store.chapters.listChapters(call.project.id);
  if (chapters.empty()) throw badRequest("请先创建章节");
  return *std::max_element(chapters.begin(), chapters.end(), [](const Chapter& a, const Chapter& b) {
    return a.updatedAt < b.updatedAt;
  });
}

json::value assist(WriterCall& call, const std::string& operation) {
  Chapter chapter = assistedChapter(call);
  // "summary", "outline" and "breakdown" need text to work from, while the other two may start
  // from an empty chapter.
  if (operation != "continue" && operation != "polish" && trim(chapter.content).empty()) {
    throw badRequest("当前章节还没有内容");
  }
  // The model sees only the end of a long chapter, so polishing keeps the beginning it never saw.
  const std::string seen = lastCharacters(chapter.content, kAssistContextBytes);
  // `seen` is a suffix of the content, so what is left is exactly the beginning. For a chapter of
  // 10000 bytes the model gets the last 6000 (up to three fewer at a character border) and about
  // 4000 stay here. Joining both parts gives the whole chapter with no gap or overlap.
  const std::string unseen = chapter.content.substr(0, chapter.content.size() - seen.size());
  const std::string text = askForText(call, assistPrompt(call.story, operation, chapter.title, seen));
  CreativeState state = call.story.state;
  state.kind = call.story.kind;
  // The answers of "outline", "summary" and "breakdown" are stored in the creative state and leave
  // the chapter as it is; later prompts carry them through storyBackground. "continue" and
  // "polish" change the chapter instead.
  if (operation == "outline") {
    state.outline = text;
  } else if (operation != "continue" && operation != "polish") {
    state.continuity = text;
  }
  call.context.store.writing.changeWriting(call.project.id, [&](WritingUnit& unit) {
    // The chapter was read before the model call and may be gone by now. If it still exists, the
    // fresh copy replaces the old one, both for appending and for the answer.
    const auto current = unit.findChapter(chapter.id);
    if (!current) throw ApiError(409, "章节在生成期间已被删除，结果未保存");
    chapter = *current;
    if (operation == "continue" || operation == "polish") {
      // Has to run before the updates below, so that the version keeps the text from before the
      // change.
      unit.addVersion(versionOf(unit.content(), call.project.id, chapter.id,
                                operation == "continue" ? "续写前" : "润色前", operation));
    }
    if (operation == "continue") {
      // Appended to the chapter as it is now, so edits saved while the model wrote are kept.
      const std::string content = trim(chapter.content).empty() ? text : chapter.content + "\n\n" + text;
      chapter = *unit.updateChapter(chapter.id, {std::nullopt, content, std::nullopt});
    } else if (operation == "polish") {
      // The model's text stands in for the end it was shown, with the untouched beginning put back
      // in front. Saving `text` alone would cut a long chapter down to its polished end.
      chapter = *unit.updateChapter(chapter.id, {std::nullopt, unseen + text, std::nullopt});
    }
    unit.saveCreativeState(state);
  });
  return json::object{
      {"operation", operation}, {"chapter", chapterJson(chapter)}, {"creativeState", creativeJson(call, state)}};
}

// The checks run from cheap to costly: caller, body, operation, project and its type, then
// provider and models. Only after them are the state and structure loaded, and the model is called
// last.
Reply runWriter(AiContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const std::string operation = requireString(fields, "operation");
  static const std::vector<std::string> kOperations = {"plan",    "create",  "continue", "polish",
                                                       "summary", "outline", "breakdown", "batch"};
  if (std::find(kOperations.begin(), kOperations.end(), operation) == kOperations.end()) {
    throw badRequest("不支持的写作操作");
  }
  // Looked up under the caller's id, so a project of another user gets the same 404 as one that
  // does not exist.
  const auto project = context.store.projects.findProject(caller.user.id, requireString(fields, "projectId"));
  if (!project) throw notFound("项目不存在");
  if (!isWritingProject(project->type)) throw badRequest("AI 写作只适用于小说和剧本项目");

  ProviderAccess access = providerAccess(context.provider, caller.user.id, request.clientGone);
  modelsToTry(access.models, ModelKind::Chat);  // no chat model: say so before any work
  CreativeState state = context.store.writing.loadCreativeState(project->id).value_or(CreativeState{});
  // The project's type wins over the kind in the stored state, which putCreativeState lets a page
  // change.
  state.kind = project->type;
  WriterCall call{context,
                  caller.user.id,
                  *project,
                  {project->name, project->type, state, loadStructure(context, project->id)},
                  std::move(access),
                  std::string(trim(optionalText(fields, "brief", limits::kWriterBrief).value_or(""))),
                  optionalString(fields, "chapterId")};
  // Only a JSON true counts as agreement; the text "true" or the number 1 leaves it false, and
  // existing text stays protected.
  if (const auto* replace = fields.if_contains("replace")) call.replace = replace->is_bool() && replace->get_bool();
  if (operation == "plan") return Reply::json(plan(call));
  if (operation == "create") return Reply::json(draft(call, operation, 1));
  if (operation == "batch") {
    // A missing batchCount or 0 gives 1, and 9 gives 5, so an odd count is adjusted rather than
    // refused.
    const auto count = std::clamp<std::int64_t>(optionalInteger(fields, "batchCount").value_or(1), 1, kLargestBatch);
    return Reply::json(draft(call, operation, static_cast<std::size_t>(count)));
  }
  return Reply::json(assist(call, operation));
}

}  // namespace

void addWriterRoutes(Router& router, AiContext& context) {
  router.add("POST", "/ai/writer", providerRoute(context, runWriter));
}

}  // namespace tovani
