#include "canvas/canvas_routes.h"

#include "auth/authenticate.h"
#include "canvas/canvas_document.h"
#include "projects/owned_project.h"

namespace tovani {
namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";

// The stored text goes out as it is: documents of several megabytes are never parsed here.
Reply getCanvas(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  auto document = store.canvases.loadCanvas(project.id);
  // A project never saved answers an empty object, so the page shows its starter example.
  return Reply::bytes(document ? std::move(*document) : std::string("{}"), kJsonType);
}

Reply putCanvas(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  requireCanvasDocument(request.body);
  store.canvases.saveCanvas(project.id, request.body);
  return Reply::ok();
}

}  // namespace

void addCanvasRoutes(Router& router, Store& store) {
  router.add("GET", "/projects/{id}/canvas", withContext(store, getCanvas));
  // Director scenes keep their panoramas inline, so a canvas can be large.
  router.add("PUT", "/projects/{id}/canvas", withContext(store, putCanvas), {BodySize::Large});
}

}  // namespace tovani
