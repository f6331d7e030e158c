/*
 * Lets a signed-in user upload media to a project, list a project's media and attach a thumbnail
 * to an asset. Each handler identifies the caller and checks ownership before decoding or writing
 * anything. Content arrives as a base64 data URL; it is written to the media folder first and
 * recorded in the store second, and the file is marked as kept only after that, so the store does
 * not name a file that failed to be written.
 */
#include "assets/asset_routes.h"

#include "assets/asset_json.h"
#include "assets/data_url.h"
#include "assets/media_folder.h"
#include "assets/media_kind.h"
#include "assets/upload_body.h"
#include "auth/authenticate.h"
#include "projects/owned_project.h"
#include "util/api_error.h"
#include "util/clock.h"
#include "util/json_fields.h"
#include "util/random.h"
#include "util/text.h"
#include "util/text_limits.h"

namespace tovani {
namespace {

constexpr const char* kNotDataUrl = "素材内容不是有效的 base64 data URL";
constexpr const char* kUndecodable = "素材内容无法解码";

// Turns a failed parse into a bad-request error, so callers get a value they need not test.
DataUrl requireDataUrl(std::string_view text) {
  auto dataUrl = parseDataUrl(text);
  if (!dataUrl) throw badRequest(kNotDataUrl);
  return std::move(*dataUrl);
}

Reply uploadAsset(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const UploadBody body(request.body);
  const auto projectId = body.text("projectId");
  const auto kind = body.text("kind");
  if (!projectId || !kind) throw badRequest();
  // The id comes from the request body, so ownership is settled here, and what follows uses
  // `project.id`.
  const Project project = requireOwnProject(context.store, caller, *projectId);
  if (!isAssetKind(*kind)) throw badRequest("素材类型必须是 image、video 或 audio");
  const auto dataUrlText = body.text("dataUrl");
  if (!dataUrlText) throw badRequest(kNotDataUrl);
  const auto dataUrl = requireDataUrl(*dataUrlText);
  if (!isMediaType(dataUrl.mediaType)) {
    throw badRequest("文件类型 " + dataUrl.mediaType + " 不是图片、视频或音频");
  }
  // A missing name and one made only of spaces both end up empty here and receive the default
  // below.
  std::string name(trim(body.text("name").value_or("")));
  checkText(name, limits::kAssetName);
  if (name.empty()) name = "未命名素材";

  const MediaFolder folder(context.options);
  auto file = writeMediaFile(folder, dataUrl.base64, extensionFor(dataUrl.mediaType), kUndecodable);
  // Filled by position; the nullopt is the thumbnail, which putThumbnail sets later.
  Asset asset{randomUuid(), project.id, std::string(*kind), name, dataUrl.mediaType, file->fileName(),
              static_cast<std::int64_t>(file->size()), std::nullopt, nowIso8601(), caller.user.id};
  context.store.assets.addAsset(asset);
  // Reached only if the store accepted the asset; an exception from addAsset skips it.
  file->keep();
  return Reply::json(assetJson(asset), 201);
}

Reply listAssets(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  const auto projectId = request.query.find("projectId");
  if (projectId == request.query.end()) throw badRequest("缺少项目 projectId");
  const Project project = requireOwnProject(context.store, caller, projectId->second);
  json::array data;
  for (const auto& asset : context.store.assets.listAssets(project.id)) data.push_back(assetJson(asset));
  return Reply::json(json::object{{"data", std::move(data)}});
}

Reply putThumbnail(AppContext& context, Request& request) {
  const Caller caller = requireCaller(context.store, request);
  // Searched by user as well as id, so another user's asset gives the same "not found" as one that
  // does not exist.
  const auto asset = context.store.assets.findAsset(caller.user.id, request.param("id"));
  if (!asset) throw notFound("素材不存在");
  const json::value body = parseJson(request.body);
  const std::string text = requireString(requireObject(body), "thumbnailDataUrl");
  const auto dataUrl = requireDataUrl(text);
  if (dataUrl.mediaType != "image/jpeg") throw badRequest("缩略图必须是 JPEG 图片");

  const MediaFolder folder(context.options);
  auto file = writeMediaFile(folder, dataUrl.base64, ".jpg", kUndecodable);
  context.store.assets.setThumbnail(asset->id, file->fileName());
  file->keep();
  // The old file goes last, once the store names the new one; the other order could leave the
  // asset pointing at a deleted file. A failed removal is ignored because the new thumbnail is
  // already in place.
  if (asset->thumbnailFile) {
    std::error_code ignored;
    std::filesystem::remove(folder.fileFor(*asset->thumbnailFile), ignored);
  }
  return Reply::ok();
}

}  // namespace

void addAssetRoutes(Router& router, AppContext& context) {
  // Uploads carry whole media files inside the body, hence the larger body class.
  router.add("POST", "/assets", withContext(context, uploadAsset), {BodySize::Large});
  router.add("GET", "/assets", withContext(context, listAssets));
  router.add("PUT", "/assets/{id}/thumbnail", withContext(context, putThumbnail));
}

}  // namespace tovani
