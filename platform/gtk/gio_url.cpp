/*
 * Parses text as an absolute URL with GLib and returns GLib's string form of it, failing when the
 * parse fails or the URL has no host.
 */
#include <glib.h>

#include "gobject_ptr.hpp"
#include "shell/url.hpp"

namespace shell {

Expected<std::string> parse_absolute_url(std::string_view text) {
    const std::string input(text);
    GError* raw_error = nullptr;
    // With G_URI_FLAGS_ENCODED, percent-escapes are kept as written.
    GUri* uri = g_uri_parse(input.c_str(), G_URI_FLAGS_ENCODED, &raw_error);
    gtk::GErrorPtr error(raw_error);
    if (uri == nullptr) return fail(error ? error->message : "not a URL");
    const char* host = g_uri_get_host(uri);
    // The host pointer belongs to the GUri, so it is tested before the unref below.
    const bool has_host = host != nullptr && host[0] != '\0';
    gtk::GCharPtr normalised(g_uri_to_string(uri));
    g_uri_unref(uri);
    if (!has_host) return fail("URL has no host: " + input);
    return std::string(normalised.get());
}

}  // namespace shell
