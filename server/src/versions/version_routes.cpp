/*
 * Serves the version endpoints of a project: list, create, preview and restore. Each handler first
 * resolves the caller and then that caller's project, whose id the later store calls use. Versions
 * carry their content as snapshot text, which readSnapshot parses before the reply is built. A
 * restore turns the snapshot into a plan first and then applies it inside one changeWriting call.
 */
#include "versions/version_routes.h"

#include <algorithm>

#include "auth/authenticate.h"
#include "projects/owned_project.h"
#include "util/api_error.h"
#include "util/json_fields.h"
#include "util/text_limits.h"
#include "versions/version_json.h"
#include "versions/version_restore.h"
#include "versions/version_snapshot.h"

namespace tovani {
namespace {

bool holdsChapter(const WritingContent& content, std::string_view chapterId) {
  return std::any_of(content.chapters.begin(), content.chapters.end(),
                     [&](const Chapter& chapter) { return chapter.id == chapterId; });
}

Reply createVersion(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);

  const WritingContent content = store.versions.readWritingContent(project.id);
  const auto chapterId = optionalString(fields, "chapterId");
  // The chapter must exist in the content about to be stored, otherwise the version would name a
  // chapter its snapshot lacks and could restore nothing.
  if (chapterId && !holdsChapter(content, *chapterId)) throw notFound("章节不存在");
  // The defaults apply only when the member is missing or null; an empty string is kept as sent. A
  // text over its limit, 100 characters for the label and 32 for the source, throws before
  // anything is stored.
  const Version version = versionOf(content, project.id, chapterId, optionalText(fields, "label", limits::kVersionLabel).value_or("手动保存"),
                                    optionalText(fields, "source", limits::kVersionSource).value_or("manual"));
  store.versions.addVersion(version);
  return Reply::json(versionEntryJson(version, content), 201);
}

Reply listVersions(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  json::array data;
  // Listing parses the snapshot of each version, because title and length are computed from its
  // content.
  for (const auto& version : store.versions.listVersions(project.id)) {
    data.push_back(versionEntryJson(version, readSnapshot(version.snapshot)));
  }
  return Reply::json(json::object{{"data", std::move(data)}});
}

Version requireVersion(Store& store, const Project& project, std::string_view versionId) {
  auto version = store.versions.findVersion(project.id, versionId);
  if (!version) throw notFound("版本不存在");
  return std::move(*version);
}

Reply getVersion(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const Version version = requireVersion(store, project, request.param("versionId"));
  return Reply::json(versionPreviewJson(version, readSnapshot(version.snapshot)));
}

// The current writing is kept as a version ("恢复前") in the same transaction,
// so every restore can itself be undone. A chapter deleted since the version
// comes back in its old place, under its old id when that is still free (so
// plan items written into it find it again), else under a new one.
Reply restoreVersion(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const Version version = requireVersion(store, project, request.param("versionId"));
  const WritingContent saved = readSnapshot(version.snapshot);
  // Planned before the transaction opens, so a version with nothing to restore throws 409 without
  // leaving a "恢复前" entry behind.
  const RestorePlan plan = planRestore(version, saved);
  const bool wholeProject = !version.chapterId;

  // Filled inside the callback and declared out here because the reply describes them afterwards.
  WritingContent current;
  Version before;
  json::value restoredChapterId = nullptr;
  store.writing.changeWriting(project.id, [&](WritingUnit& unit) {
    current = unit.content();
    std::optional<std::string> beforeChapter;
    // When the chapter is gone, beforeChapter stays empty and the kept version covers the whole
    // project.
    if (version.chapterId && holdsChapter(current, *version.chapterId)) beforeChapter = version.chapterId;
    before = versionOf(current, project.id, beforeChapter, "恢复前", "restore");
    unit.addVersion(before);

    for (const auto& chapter : plan.chapters) {
      // The stored position is passed only for a whole project; a chapter restored alone does not
      // impose its old position on the current order.
      const auto order = wholeProject ? std::optional(chapter.sortOrder) : std::nullopt;
      if (unit.updateChapter(chapter.id, {chapter.title, chapter.content, order})) continue;
      if (unit.reinsertChapter(chapter)) continue;
      // Its old id is in use elsewhere (a copy of this project kept the deleted chapter's id in its versions).
      const Chapter added = unit.addChapter(chapter.title, chapter.content);
      // addChapter takes no position, so a second update hands over the old one; title and text
      // are left out because they were just written.
      unit.updateChapter(added.id, {std::nullopt, std::nullopt, chapter.sortOrder});
      if (version.chapterId == chapter.id) restoredChapterId = added.id;
    }
    if (plan.creativeState) unit.saveCreativeState(*plan.creativeState);
    if (plan.structure) unit.saveStructure(*plan.structure);
    // Still null here means the chapter came back under its own id. For a whole-project version
    // the reply's chapterId stays null.
    if (version.chapterId && restoredChapterId.is_null()) restoredChapterId = *version.chapterId;
  });
  return Reply::json(json::object{{"restored", versionEntryJson(version, saved)},
                                  {"before", versionEntryJson(before, current)},
                                  {"chapterId", std::move(restoredChapterId)}});
}

}  // namespace

void addVersionRoutes(Router& router, Store& store) {
  router.add("GET", "/projects/{id}/versions", withContext(store, listVersions));
  router.add("POST", "/projects/{id}/versions", withContext(store, createVersion));
  router.add("GET", "/projects/{id}/versions/{versionId}", withContext(store, getVersion));
  router.add("POST", "/projects/{id}/versions/{versionId}/restore", withContext(store, restoreVersion));
}

}  // namespace tovani
