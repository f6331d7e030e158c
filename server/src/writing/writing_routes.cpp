/*
 * Lets a page read and save a project's creative state and writing structure. Each handler first
 * finds the caller and checks that the project is theirs, then works on the store. The two saves
 * differ: the creative state is merged field by field into what is stored, while the structure is
 * checked, completed and replaced as a whole. Both answer with what was saved, in the same shape
 * as the reads.
 */
#include "writing/writing_routes.h"

#include "auth/authenticate.h"
#include "projects/owned_project.h"
#include "projects/project_rules.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"
#include "util/text_limits.h"
#include "writing/structure_rules.h"
#include "writing/writing_json.h"

namespace tovani {
namespace {

// A project that has no state yet gets its own type as kind and empty texts, so reads and the
// first save start from the same values.
CreativeState stateOrEmpty(std::optional<CreativeState> state, const Project& project) {
  return state ? std::move(*state) : CreativeState{project.type, "", "", "", ""};
}

Reply getCreativeState(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const auto state = stateOrEmpty(store.writing.loadCreativeState(project.id), project);
  return Reply::json(creativeStateJson(project.id, state));
}

// Fields left out of the request keep their stored values, also when two
// saves of different fields arrive together.
Reply putCreativeState(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const json::value body = parseJson(request.body);
  const auto& fields = requireObject(body);
  const auto kind = optionalString(fields, "kind");
  // This and the length limits below are checked before the unit is opened, so a refused request
  // does not touch the stored state.
  if (kind) requireProjectType(*kind);
  const auto brief = optionalText(fields, "brief", limits::kCreativeText);
  const auto bible = optionalText(fields, "bible", limits::kCreativeText);
  const auto outline = optionalText(fields, "outline", limits::kCreativeText);
  const auto continuity = optionalText(fields, "continuity", limits::kCreativeText);

  CreativeState state;
  store.writing.changeWriting(project.id, [&](WritingUnit& unit) {
    // Read inside the unit and not before it, because a copy loaded earlier could put back old
    // values over another save.
    state = stateOrEmpty(unit.creativeState(), project);
    // Pairs what was sent with the member it belongs to. An optional without a value leaves its
    // target alone, so a request with only "outline" changes the outline and nothing else.
    for (auto [sent, target] : {std::pair{&kind, &state.kind}, std::pair{&brief, &state.brief},
                                std::pair{&bible, &state.bible}, std::pair{&outline, &state.outline},
                                std::pair{&continuity, &state.continuity}}) {
      if (*sent) *target = **sent;
    }
    unit.saveCreativeState(state);
  });
  return Reply::json(creativeStateJson(project.id, state));
}

Reply structureReply(const Project& project, const std::string& kind, json::object structure) {
  return Reply::json(json::object{{"projectId", project.id}, {"kind", kind}, {"structure", std::move(structure)}});
}

Reply getStructure(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const auto stored = store.writing.loadStructure(project.id);
  if (!stored) return structureReply(project, project.type, emptyStructure());
  // The kind comes from the stored record here, while an empty structure above takes the project's
  // type.
  return structureReply(project, stored->kind, structureJson(*stored));
}

Reply putStructure(Store& store, Request& request) {
  const Caller caller = requireCaller(store, request);
  const Project project = requireOwnProject(store, caller, request.param("id"));
  const json::value body = parseJson(request.body);
  const auto* structure = requireObject(body).if_contains("structure");
  // Only a missing member is caught here; null or a list goes on to normalizeStructure, which
  // refuses it as not being an object.
  if (!structure) throw badRequest("缺少写作结构 structure");
  json::object saved = normalizeStructure(*structure, randomUuid, nowIso8601());
  // Replaces the whole structure, so a list left out of the request is stored as empty. The answer
  // carries the normalized copy, which is how the page learns the ids given to new items; sending
  // them back keeps them.
  store.writing.saveStructure(project.id, {project.type, toJsonText(saved)});
  return structureReply(project, project.type, std::move(saved));
}

}  // namespace

void addWritingRoutes(Router& router, Store& store) {
  router.add("GET", "/projects/{id}/creative-state", withContext(store, getCreativeState));
  router.add("PUT", "/projects/{id}/creative-state", withContext(store, putCreativeState));
  router.add("GET", "/projects/{id}/writing-structure", withContext(store, getStructure));
  router.add("PUT", "/projects/{id}/writing-structure", withContext(store, putStructure));
}

}  // namespace tovani
