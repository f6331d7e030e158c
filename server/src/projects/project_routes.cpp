/*
 * Handles the requests that list, create, import and export projects. Each handler first
 * establishes the caller, and the user id from there decides whose projects are read or written.
 * Bad input and missing projects leave the handlers as thrown API errors, not as replies built
 * here.
 */
#include "projects/project_routes.h"

#include "auth/authenticate.h"
#include "projects/project_file.h"
#include "projects/project_json.h"
#include "projects/project_rules.h"
#include "util/api_error.h"
#include "util/json_fields.h"

namespace tovani {
namespace {

Reply listProjects(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  json::array data;
  for (const auto& project : context.store.projects.listProjects(caller.user.id)) data.push_back(projectJson(project));
  return Reply::json(json::object{{"data", std::move(data)}});
}

Reply createProject(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  NewProject project;
  project.name = validProjectName(requireString(fields, "name"));
  project.type = requireString(fields, "type");
  requireProjectType(project.type);
  return Reply::json(projectJson(context.store.projects.createProject(caller.user.id, project)), 201);
}

Reply exportProject(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  // The lookup takes the user's id along with the project's. It must come before readArchive,
  // which is given the project id alone.
  const auto project = context.store.projects.findProject(caller.user.id, request.param("id"));
  if (!project) throw notFound("项目不存在");
  const MediaFolder media(context.options);
  return Reply::bytes(writeExportDocument(*project, context.store.archives.readArchive(project->id), media),
                      "application/json; charset=utf-8");
}

Reply importProject(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const MediaFolder media(context.options);
  // `imported` owns the media files already on disk. If storing the records throws, it is
  // destroyed and the files go with it.
  ImportedProject imported = readExportDocument(request.body, media);
  const Project project = context.store.archives.importArchive(caller.user.id, imported.projectId, imported.archive);
  // Only after the store has accepted the records, so that files stay exactly when there are
  // records naming them.
  imported.keep();
  return Reply::json(projectJson(project), 201);
}

}  // namespace

void addProjectRoutes(Router& router, AppContext& context) {
  router.add("GET", "/projects", withContext(context, listProjects));
  router.add("POST", "/projects", withContext(context, createProject));
  // An import carries all media as base64 in its body, hence the large body size.
  router.add("POST", "/projects/import", withContext(context, importProject), {BodySize::Large});
  router.add("GET", "/projects/{id}/export", withContext(context, exportProject));
}

}  // namespace tovani
