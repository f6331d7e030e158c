#pragma once

#include "storage/account_store.h"
#include "storage/archive_store.h"
#include "storage/asset_store.h"
#include "storage/canvas_store.h"
#include "storage/chapter_store.h"
#include "storage/login_attempt_store.h"
#include "storage/project_store.h"
#include "storage/version_store.h"
#include "storage/writing_store.h"
#include "storage/provider_store.h"
#include "storage/task_store.h"

namespace tovani {

// Everything the service keeps, one interface per feature. Handlers only ever
// see these interfaces, so another database can stand behind them without
// touching the handlers. Every method is atomic and safe to call from several
// threads at once.
struct Store {
  AccountStore& accounts;
  LoginAttemptStore& loginAttempts;
  ProjectStore& projects;
  CanvasStore& canvases;
  ChapterStore& chapters;
  WritingStore& writing;
  VersionStore& versions;
  AssetStore& assets;
  ArchiveStore& archives;
  ProviderStore& providers;
  TaskStore& tasks;
};

}  // namespace tovani
