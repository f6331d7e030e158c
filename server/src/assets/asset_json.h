#pragma once

#include <boost/json.hpp>

#include "storage/asset_store.h"

namespace tovani {

// An asset as the asset library lists it; thumbnailUrl only when there is one.
boost::json::object assetJson(const Asset& asset);

}  // namespace tovani
