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
  router.add("GET", "/health", [](Request&) {
    return Reply::json(boost::json::object{{"ok", true}, {"service", "tovani-server"}, {"version", TOVANI_VERSION}});
  });
  addAuthRoutes(router, context);
  addProjectRoutes(router, context);
  addCanvasRoutes(router, context);
  addChapterRoutes(router, context);
  addWritingRoutes(router, context);
  addVersionRoutes(router, context);
  addAssetRoutes(router, context);
  addProviderRoutes(router, context);
  addTextRoutes(router, context);
  addTaskRoutes(router, context);
  addWriterRoutes(router, context);
  // Last, so that it covers every write route above.
  honourIdempotencyKeys(router, std::make_shared<RepeatCache>());
}

}  // namespace tovani
