/*
 * Answers page requests on the own scheme from memory. A request's address is split into host and
 * path, `hooks.serve` supplies the reply for the "app" host, and finish wraps its bytes in a
 * stream for WebKit. Another host or an address that cannot be parsed gets a 404.
 */
#include <memory>

#include "platform/gtk/gtk_parts.h"

namespace tovani::gtk {
namespace {

constexpr const char* kPageHost = "app";

void finish(WebKitURISchemeRequest* request, SchemeReply reply) {
  // WebKit may read the stream after this function returns, so the bytes move to the heap without
  // being copied. The GBytes owns the string and deletes it with its last reference.
  auto* owned = new std::string(std::move(reply.bytes));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  const gsize size = g_bytes_get_size(bytes);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, reply.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, reply.mediaType.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& hooks = *static_cast<const PageHooks*>(data);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  const bool ours = uri && g_strcmp0(g_uri_get_host(uri), kPageHost) == 0;
  // The encoded path: the lookup decodes percent-escapes itself.
  const std::string path = uri ? g_uri_get_path(uri) : "";
  if (uri) g_uri_unref(uri);
  finish(request, ours ? hooks.serve(path) : SchemeReply{404, "text/plain", "Not Found"});
}

}  // namespace

void registerPageScheme(WebKitWebContext* context, const PageHooks& hooks) {
  // WebKit keeps the address of `hooks`, which must therefore outlive the context. The cast just
  // fits the untyped parameter; the callback reads the hooks as const.
  webkit_web_context_register_uri_scheme(context, hooks.scheme.c_str(), onSchemeRequest,
                                         const_cast<PageHooks*>(&hooks), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, hooks.scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, hooks.scheme.c_str());
}

}  // namespace tovani::gtk
