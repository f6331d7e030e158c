#include "canvas/canvas_routes.h"

#include "auth/authenticate.h"
#include "canvas/canvas_document.h"
#include "projects/owned_project.h"

namespace tovani {
namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";

// The stored text goes out as it is: documents of several megabytes are never parsed here.
Reply getCanvas(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const Project project = requireOwnProject(context.store, caller, request.param("id"));
  auto document = context.store.canvases.loadCanvas(project.id);
  // A project never saved answers an empty object, so the page shows its starter example.
  return Reply::bytes(document ? std::move(*document) : std::string("{}"), kJsonType);
}

Reply putCanvas(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const Project project = requireOwnProject(context.store, caller, request.param("id"));
  requireCanvasDocument(request.body);
  context.store.canvases.saveCanvas(project.id, request.body);
  return Reply::ok();
}

}  // namespace

void addCanvasRoutes(Router& router, AppContext& context) {
  router.add("GET", "/projects/{id}/canvas", withContext(context, getCanvas));
  // Director scenes keep their panoramas inline, so a canvas can be large.
  router.add("PUT", "/projects/{id}/canvas", withContext(context, putCanvas), {BodySize::Large});
}

}  // namespace tovani
