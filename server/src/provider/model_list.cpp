/*
 * Reduces a provider's answer to a uniform list of models, keeping the order of the rows and any
 * duplicates.
 */
#include "provider/model_list.h"

namespace tovani {

namespace json = boost::json;

std::optional<json::array> modelEntries(const json::value& answer) {
  const json::value* rows = &answer;
  if (answer.is_object()) rows = answer.get_object().if_contains("data");
  if (!rows || !rows->is_array()) return std::nullopt;
  json::array entries;
  for (const auto& row : rows->get_array()) {
    json::object entry;
    if (row.is_string()) {
      entry["id"] = row.get_string();
      entry["owned_by"] = "";
    } else if (row.is_object()) {
      const auto* id = row.get_object().if_contains("id");
      const auto* owner = row.get_object().if_contains("owned_by");
      if (!id || !id->is_string()) continue;
      entry["id"] = id->get_string();
      entry["owned_by"] = owner && owner->is_string() ? owner->get_string() : "";
    }
    // A row that is neither text nor object leaves the entry empty. That is tested first, because
    // `entry["id"]` would insert a null and get_string would then throw.
    if (entry.empty() || entry["id"].get_string().empty()) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tovani
