/*
 * Turns the creative state and the stored structure text into the JSON objects that the routes
 * work with and answer.
 */
#include "writing/writing_json.h"

#include "writing/structure_rules.h"

namespace tovani {

boost::json::object creativeStateJson(std::string_view projectId, const CreativeState& state) {
  return {{"projectId", projectId},   {"kind", state.kind},       {"brief", state.brief},
          {"bible", state.bible},     {"outline", state.outline}, {"continuity", state.continuity}};
}

boost::json::object structureJson(const StoredStructure& structure) {
  boost::system::error_code ec;
  auto value = boost::json::parse(structure.structure, ec);
  // The error_code overload reports broken text instead of throwing, so it and valid JSON such as
  // [] both become the empty structure.
  if (ec || !value.is_object()) return emptyStructure();
  return std::move(value.get_object());
}

}  // namespace tovani
