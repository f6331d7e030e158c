#include "versions/version_routes.h"

#include <algorithm>

#include "auth/authenticate.h"
#include "projects/owned_project.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"
#include "util/text_limits.h"
#include "versions/version_snapshot.h"

namespace tovani {
namespace {

Reply createVersion(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const Project project = requireOwnProject(context.store, caller, request.param("id"));
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);

  const WritingContent content = context.store.versions.readWritingContent(project.id);
  Version version;
  version.id = randomUuid();
  version.projectId = project.id;
  version.chapterId = optionalString(fields, "chapterId");
  if (version.chapterId) {
    const bool known = std::any_of(content.chapters.begin(), content.chapters.end(),
                                   [&](const Chapter& chapter) { return chapter.id == *version.chapterId; });
    if (!known) throw notFound("章节不存在");
  }
  version.label = optionalText(fields, "label", limits::kVersionLabel).value_or("手动保存");
  version.source = optionalText(fields, "source", limits::kVersionSource).value_or("manual");
  version.snapshot = toJsonText(snapshotJson(content));
  version.createdAt = nowIso8601();
  context.store.versions.addVersion(version);

  json::value chapterId = nullptr;
  if (version.chapterId) chapterId = *version.chapterId;
  return Reply::json(json::object{{"id", version.id},
                                  {"chapterId", std::move(chapterId)},
                                  {"label", version.label},
                                  {"source", version.source},
                                  {"createdAt", version.createdAt}},
                     201);
}

}  // namespace

void addVersionRoutes(Router& router, AppContext& context) {
  router.add("POST", "/projects/{id}/versions", withContext(context, createVersion));
}

}  // namespace tovani
