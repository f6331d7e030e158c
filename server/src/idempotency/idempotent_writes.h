#pragma once

#include <memory>

#include "http/router.h"
#include "idempotency/repeat_cache.h"

namespace tovani {

// Makes every write route (POST, PUT, PATCH, DELETE) of `router` honour an
// "Idempotency-Key" header: within the caller (its credentials), the first
// request with a key is carried out and its answer kept in `cache`; a repeat
// of the same request gets that answer again, marked "Idempotent-Replayed:
// true", and changes nothing. Requests without the header are untouched.
void honourIdempotencyKeys(Router& router, std::shared_ptr<RepeatCache> cache);

}  // namespace tovani
