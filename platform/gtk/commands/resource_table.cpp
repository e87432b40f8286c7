/*
 * Keeps each web view's images under numeric ids. add_image checks the caller's own count and byte
 * total against the per-page limits before storing. image and close look an id up through find,
 * which treats another owner's entry as absent, and drop_owner clears one page's entries in a
 * single pass. Images are held through shared pointers, so an image already handed out by image
 * stays alive for its holder after close or drop_owner erases the entry.
 */
#include "resource_table.hpp"

#include <string>

#include "args.hpp"

namespace shell::gtk {

namespace {

// 2^53 - 1 is the largest integer below which every integer is exact in a double, so an id read
// from a JSON number is never rounded.
constexpr std::int64_t kMaxSafeInteger = (std::int64_t{1} << 53) - 1;  // exact in a double

std::string not_found(ResourceId rid) { return "resource not found: " + std::to_string(rid); }

}  // namespace

Expected<ResourceId> resource_id_arg(const json::Value& args) {
    // Ids start at 1, so 0 and negative numbers are rejected here, before any lookup.
    auto rid = integer_arg(args, "rid", 1, kMaxSafeInteger);
    if (!rid) return std::unexpected(rid.error());
    return static_cast<ResourceId>(*rid);
}

Expected<ResourceId> ResourceTable::add_image(std::string_view owner, RgbaImage image) {
    std::size_t count = 0;
    std::size_t bytes = 0;
    // Only this owner's entries are totalled, so other pages' images do not count toward its
    // limits.
    for (const auto& [rid, entry] : entries_) {
        if (entry.owner != owner) continue;
        ++count;
        bytes += entry.image->rgba.size();
    }
    if (count >= kMaxResourcesPerWebview)
        return fail("a page may hold at most " + std::to_string(kMaxResourcesPerWebview) +
                    " resources; close some with resources.close");
    // The new image counts as well: with 250 MiB already held, adding an 8 MiB image gives 258
    // MiB, which exceeds 256 MiB and fails.
    if (bytes + image.rgba.size() > kMaxResourceBytesPerWebview)
        return fail("a page may hold at most " + std::to_string(kMaxResourceBytesPerWebview) +
                    " bytes of images; close some with resources.close");
    // The counter only grows and erasing never lowers it, so a closed id is never given out again.
    const ResourceId rid = next_id_++;
    entries_.emplace(
        rid, Entry{std::string(owner), std::make_shared<const RgbaImage>(std::move(image))});
    return rid;
}

Expected<std::shared_ptr<const RgbaImage>> ResourceTable::image(std::string_view owner,
                                                                ResourceId rid) const {
    const Entry* entry = find(owner, rid);
    if (entry == nullptr) return fail(not_found(rid));
    return entry->image;
}

Expected<void> ResourceTable::close(std::string_view owner, ResourceId rid) {
    // An id held by another page gets the same message as an unknown id.
    if (find(owner, rid) == nullptr) return fail(not_found(rid));
    entries_.erase(rid);
    return {};
}

void ResourceTable::drop_owner(std::string_view owner) {
    std::erase_if(entries_, [owner](const auto& item) { return item.second.owner == owner; });
}

const ResourceTable::Entry* ResourceTable::find(std::string_view owner, ResourceId rid) const {
    auto it = entries_.find(rid);
    if (it == entries_.end() || it->second.owner != owner) return nullptr;
    return &it->second;
}

}  // namespace shell::gtk
