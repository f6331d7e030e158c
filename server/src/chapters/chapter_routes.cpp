/*
 * Serves the requests that list, create, change and delete chapters. Each handler first
 * establishes who is calling. Listing and creating then check that the project is the caller's
 * own; changing and deleting know only a chapter id, so they pass the caller's id to the store
 * along with it and turn an empty or false result into a 404.
 */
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

Reply listChapters(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  // With no chapters the answer still has its data member, as an empty array.
  json::array data;
  for (const auto& chapter : store.chapters.listChapters(project.id)) data.push_back(chapterJson(chapter));
  return Reply::json(json::object{{"data", std::move(data)}});
}

Reply createChapter(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  // The store supplies the titles to the callback, so no separate listing is made here; the
  // project's type decides the wording of the new title.
  const auto chapter = store.chapters.createChapter(
      project.id, [&project](const std::vector<std::string>& titles) { return nextChapterTitle(project.type, titles); });
  return Reply::json(chapterJson(chapter), 201);
}

ChapterChanges readChanges(std::string_view body) {
  // Kept as a named local because fields may refer into it while the members are read.
  const json::value value = parseJson(body);
  const auto& fields = requireObject(value);
  ChapterChanges changes;
  changes.title = optionalText(fields, "title", limits::kChapterTitle);
  changes.content = optionalText(fields, "content", limits::kChapterContent);
  changes.sortOrder = optionalInteger(fields, "sortOrder");
  return changes;
}

Reply updateChapter(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  // The body is read in full before the store is called, so a body that is refused changes
  // nothing.
  const ChapterChanges changes = readChanges(request.body);
  const auto chapter = store.chapters.updateChapter(caller.user.id, request.param("id"), changes);
  if (!chapter) throw notFound(kNoChapter);
  return Reply::json(chapterJson(*chapter));
}

Reply deleteChapter(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  if (!store.chapters.deleteChapter(caller.user.id, request.param("id"))) throw notFound(kNoChapter);
  return Reply::ok();
}

}  // namespace

// The parameter {id} is a project's id in the first two routes and a chapter's id in the last two.
void addChapterRoutes(Router& router, Store& store) {
  router.add("GET", "/projects/{id}/chapters", withContext(store, listChapters));
  router.add("POST", "/projects/{id}/chapters", withContext(store, createChapter));
  router.add("PUT", "/chapters/{id}", withContext(store, updateChapter));
  router.add("DELETE", "/chapters/{id}", withContext(store, deleteChapter));
}

}  // namespace tovani
