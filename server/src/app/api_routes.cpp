/*
 * Puts together the service's route table: a health check, then each feature's routes, then the
 * idempotency layer over them. Each feature is handed only its own part of the context. Handlers
 * keep references to those parts, as providerRoute does with context.ai, so the context must
 * outlive the router.
 */
#include "app/api_routes.h"

#include "ai/text_routes.h"
#include "assets/asset_routes.h"
#include "auth/auth_routes.h"
#include "canvas/canvas_routes.h"
#include "chapters/chapter_routes.h"
#include "idempotency/idempotent_writes.h"
#include "projects/project_routes.h"
#include "provider/provider_routes.h"
#include "tasks/task_routes.h"
#include "versions/version_routes.h"
#include "writer/writer_routes.h"
#include "writing/writing_routes.h"

namespace tovani {

void addApiRoutes(Router& router, AppContext& context) {
  // Needs no caller and touches no store, so it answers even when the database does not.
  router.add("GET", "/health", [](Request&) {
    return Reply::json(boost::json::object{{"ok", true}, {"service", "tovani-server"}, {"version", TOVANI_VERSION}});
  });
  addAuthRoutes(router, context.auth);
  addProjectRoutes(router, context.media);
  addCanvasRoutes(router, context.store);
  addChapterRoutes(router, context.store);
  addWritingRoutes(router, context.store);
  addVersionRoutes(router, context.store);
  addAssetRoutes(router, context.media);
  addProviderRoutes(router, context.ai);
  addTextRoutes(router, context.ai);
  addTaskRoutes(router, context.tasks);
  addWriterRoutes(router, context.ai);
  // Last, so that it covers every write route above.
  honourIdempotencyKeys(router, std::make_shared<RepeatCache>());
}

}  // namespace tovani
