#pragma once

#include "storage/store.h"

namespace tovani {

// A database the service keeps its records in, brought up to the newest
// schema when opened, with one store per feature.
class Storage {
 public:
  virtual ~Storage() = default;
  virtual Store store() = 0;
};

}  // namespace tovani
