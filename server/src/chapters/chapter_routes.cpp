#include "chapters/chapter_routes.h"

#include "auth/authenticate.h"
#include "chapters/chapter_json.h"
#include "chapters/chapter_title.h"
#include "projects/owned_project.h"
#include "util/api_error.h"
#include "util/json_fields.h"
#include "util/text_limits.h"

namespace tovani {
namespace {

constexpr const char* kNoChapter = "章节不存在";

Reply listChapters(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const Project project = requireOwnProject(context.store, caller, request.param("id"));
  json::array data;
  for (const auto& chapter : context.store.chapters.listChapters(project.id)) data.push_back(chapterJson(chapter));
  return Reply::json(json::object{{"data", std::move(data)}});
}

Reply createChapter(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const Project project = requireOwnProject(context.store, caller, request.param("id"));
  const auto chapter = context.store.chapters.createChapter(
      project.id, [&project](const std::vector<std::string>& titles) { return nextChapterTitle(project.type, titles); });
  return Reply::json(chapterJson(chapter), 201);
}

ChapterChanges readChanges(std::string_view body) {
  const json::value value = parseJson(body);
  const auto& fields = requireObject(value);
  ChapterChanges changes;
  changes.title = optionalText(fields, "title", limits::kChapterTitle);
  changes.content = optionalText(fields, "content", limits::kChapterContent);
  changes.sortOrder = optionalInteger(fields, "sortOrder");
  return changes;
}

Reply updateChapter(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const ChapterChanges changes = readChanges(request.body);
  const auto chapter = context.store.chapters.updateChapter(caller.user.id, request.param("id"), changes);
  if (!chapter) throw notFound(kNoChapter);
  return Reply::json(chapterJson(*chapter));
}

Reply deleteChapter(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  if (!context.store.chapters.deleteChapter(caller.user.id, request.param("id"))) throw notFound(kNoChapter);
  return Reply::ok();
}

}  // namespace

void addChapterRoutes(Router& router, AppContext& context) {
  router.add("GET", "/projects/{id}/chapters", withContext(context, listChapters));
  router.add("POST", "/projects/{id}/chapters", withContext(context, createChapter));
  router.add("PUT", "/chapters/{id}", withContext(context, updateChapter));
  router.add("DELETE", "/chapters/{id}", withContext(context, deleteChapter));
}

}  // namespace tovani
