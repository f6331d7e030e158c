/*
 * Converts model lists to JSON text and back, so names containing commas or quotes survive.
 */
#include "storage/model_list_text.h"

#include <boost/json.hpp>

namespace tovani {

std::string modelListText(const std::vector<std::string>& models) {
  boost::json::array list;
  for (const auto& model : models) list.emplace_back(model);
  return boost::json::serialize(list);
}

std::vector<std::string> modelListFrom(const std::string& text) {
  std::vector<std::string> models;
  boost::system::error_code ec;
  const auto parsed = boost::json::parse(text, ec);
  if (ec || !parsed.is_array()) return models;
  for (const auto& item : parsed.get_array()) {
    // Items that are not text are skipped one by one: ["a", 1, "b"] reads as a, b.
    if (item.is_string()) models.emplace_back(item.get_string());
  }
  return models;
}

}  // namespace tovani
