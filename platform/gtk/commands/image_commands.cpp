/*
 * Implements the image commands: making an image from raw RGBA arguments, from encoded bytes or
 * from a file, and reading back an image's pixels or size by resource id. New images are stored in
 * the ResourceTable under the calling web view's label, and the page receives the numeric id.
 * Bytes and files are decoded on a worker thread through decode_in_background, and the result is
 * stored only if the page that asked is still current.
 */
#include <memory>

#include "../app_state.hpp"
#include "args.hpp"
#include "caller_page.hpp"
#include "image_decode.hpp"
#include "json_shapes.hpp"
#include "path_text.hpp"

namespace shell::gtk {

namespace {

void keep_image(ResourceTable& resources, std::string_view owner, RgbaImage image,
                const ResponderPtr& r) {
    auto rid = resources.add_image(owner, std::move(image));
    if (!rid) return r->reject(rid.error().message);
    r->resolve(static_cast<double>(*rid));
}

// Decodes on a worker thread; the image is kept only if the page that asked still exists.
void decode_for_caller(const CommandCall& c, ResponderPtr r, ImageWork work) {
    auto page = watch_caller(c);
    if (!page) return r->reject(page.error().message);
    // The state is held weakly, so a decode that outlives it is rejected instead of keeping the
    // state alive.
    std::weak_ptr<AppState> weak_state = c.state.shared_from_this();
    CommandState& commands = c.commands;
    decode_in_background(std::move(work),
                         [weak_state, &commands, page = *page, r](Expected<RgbaImage> image) {
                             if (!image) return r->reject(image.error().message);
                             // is_current fails once the page has committed a new load or its web
                             // view was destroyed, because either one changes or removes the
                             // watch's serial.
                             if (weak_state.expired() || !commands.is_current(page))
                                 return r->reject("the page that asked for the image has gone");
                             keep_image(commands.resources, page.webview, std::move(*image), r);
                         });
}

void from_rgba(const CommandCall& c, ResponderPtr r) {
    auto image = image_from_rgba_args(c.args());
    if (!image) return r->reject(image.error().message);
    // The synchronous path watches the caller too, so the stored image is dropped along with the
    // page.
    if (auto page = watch_caller(c); !page) return r->reject(page.error().message);
    keep_image(c.commands.resources, c.caller.webview_label, std::move(*image), r);
}

void from_bytes(const CommandCall& c, ResponderPtr r) {
    // The encoded input is capped at kMaxMessageBytes entries before any decoding starts.
    auto bytes = byte_list_arg(c.args(), "bytes", kMaxMessageBytes);
    if (!bytes) return r->reject(bytes.error().message);
    decode_for_caller(c, std::move(r), [bytes = std::move(*bytes)] { return decode_image(bytes); });
}

void from_path(const CommandCall& c, ResponderPtr r) {
    auto path = string_arg(c.args(), "path");
    if (!path) return r->reject(path.error().message);
    if (!path_text::is_absolute(*path))
        return r->reject("argument \"path\" must be an absolute path");
    decode_for_caller(c, std::move(r), [path = std::move(*path)] { return load_image_file(path); });
}

Expected<std::shared_ptr<const RgbaImage>> named_image(const CommandCall& c) {
    auto rid = resource_id_arg(c.args());
    if (!rid) return std::unexpected(rid.error());
    // The caller's own web view label goes with the id, so the lookup is made among that page's
    // resources.
    return c.commands.resources.image(c.caller.webview_label, *rid);
}

void rgba(const CommandCall& c, ResponderPtr r) {
    auto image = named_image(c);
    if (!image) return r->reject(image.error().message);
    json::Array bytes;
    // Each byte becomes a separate JSON number, so a 2x2 image answers with 16 numbers.
    bytes.reserve((*image)->rgba.size());
    for (std::uint8_t byte : (*image)->rgba) bytes.emplace_back(static_cast<int>(byte));
    r->resolve(std::move(bytes));
}

void size(const CommandCall& c, ResponderPtr r) {
    auto image = named_image(c);
    if (!image) return r->reject(image.error().message);
    r->resolve(size_json((*image)->width, (*image)->height));
}

}  // namespace

void register_image_commands(const CommandRegistrar& add) {
    add("image.from_rgba", from_rgba);
    add("image.from_bytes", from_bytes);
    add("image.from_path", from_path);
    add("image.rgba", rgba);
    add("image.size", size);
}

}  // namespace shell::gtk
