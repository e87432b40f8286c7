// Serves the app-local origin from the asset table.
#include "app_local_scheme.hpp"

#include "gobject_ptr.hpp"
#include "shell/core/app_local.hpp"

namespace shell::gtk {

namespace {

// Answers one request on the app-local scheme by looking its path up in the asset table: a miss
// finishes with a not-found error, a hit with a status-200 response carrying the asset's bytes and
// content type. A null path is looked up as the empty string.
void answer(WebKitURISchemeRequest* request, gpointer data) {
    const auto* table = static_cast<const AssetTable*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    std::optional<AssetResponse> found = answer_request(*table, path ? path : "");
    if (!found) {
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found"));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    // The asset bytes move to the heap so the GBytes can wrap them without a copy. The free
    // function deletes the vector when the last reference to the bytes drops, which can be after
    // this handler returns, while the stream is still read.
    auto* bytes = new std::vector<std::uint8_t>(std::move(found->bytes));
    GBytesPtr body(g_bytes_new_with_free_func(
        bytes->data(), bytes->size(),
        [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes));
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(body.get()));
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body.get()))));
    webkit_uri_scheme_response_set_content_type(response.get(), found->content_type.c_str());
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_local_scheme(WebKitWebContext* context, const AssetTable& table) {
    const std::string scheme(kAppLocalScheme);
    // The table is passed as a borrowed pointer with no destroy function, so the context never
    // frees it and the table must outlive the context; the handler only reads it.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer,
                                           const_cast<AssetTable*>(&table), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Registering the scheme as secure and CORS-enabled lets pages served from it count as a
    // secure origin and take part in cross-origin requests.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace shell::gtk
