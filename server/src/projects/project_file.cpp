#include "projects/project_file.h"

#include "projects/project_rules.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"

namespace tovani {
namespace {

constexpr const char* kNotAProjectFile = "导入失败：文件不是有效的 Tovani 项目文件";

}  // namespace

boost::json::object exportDocument(const Project& project) {
  return {{"format", kExportFormatName},
          {"version", kExportFormatVersion},
          {"exportedAt", nowIso8601()},
          {"project", {{"name", project.name}, {"type", project.type}, {"progress", project.progress}}}};
}

NewProject readExportDocument(const boost::json::value& document) {
  const auto* root = document.if_object();
  if (!root) throw badRequest(kNotAProjectFile);
  const auto* format = root->if_contains("format");
  const auto* version = root->if_contains("version");
  const auto* project = root->if_contains("project");
  if (!format || !format->is_string() || format->get_string() != kExportFormatName || !version ||
      !version->is_number() || !project || !project->is_object()) {
    throw badRequest(kNotAProjectFile);
  }
  if (version->to_number<double>() > kExportFormatVersion) {
    throw badRequest("导入失败：项目文件来自更新版本的 Tovani，请先升级");
  }
  const auto& fields = project->get_object();
  const auto* name = fields.if_contains("name");
  const auto* type = fields.if_contains("type");
  if (!name || !name->is_string() || !type || !type->is_string()) throw badRequest(kNotAProjectFile);
  NewProject imported;
  imported.name = validProjectName(name->get_string());
  imported.type = std::string(type->get_string());
  requireProjectType(imported.type);
  if (const auto* progress = fields.if_contains("progress"); progress && progress->is_number()) {
    const double value = progress->to_number<double>();
    imported.progress = value < 0 ? 0 : value > 100 ? 100 : static_cast<std::int64_t>(value);
  }
  return imported;
}

}  // namespace tovani
