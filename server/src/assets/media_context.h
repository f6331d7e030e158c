#pragma once

#include "assets/media_folder.h"
#include "storage/store.h"

namespace tovani {

// What the routes that keep media files work with: the records, and the
// folder the files live in.
struct MediaContext {
  Store& store;
  const MediaFolder& media;
};

}  // namespace tovani
