#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "rgba_image.hpp"
#include "shell/core/error.hpp"
#include "shell/core/json.hpp"

namespace shell::gtk {

using ResourceId = std::uint64_t;

// Per web view: how many host-side objects, and how many bytes of pixels, it may hold.
inline constexpr std::size_t kMaxResourcesPerWebview = 4096;
inline constexpr std::size_t kMaxResourceBytesPerWebview = 256 * 1024 * 1024;

// Reads the "rid" argument.
Expected<ResourceId> resource_id_arg(const json::Value& args);

// The application's host-side objects (images), each owned by the web view that made it.
// Ids count up from 1 and are never given out twice. Only the owner can reach an object:
// to any other web view it does not exist.
class ResourceTable {
public:
    Expected<ResourceId> add_image(std::string_view owner, RgbaImage image);
    Expected<std::shared_ptr<const RgbaImage>> image(std::string_view owner, ResourceId rid) const;
    Expected<void> close(std::string_view owner, ResourceId rid);
    // Releases everything a web view holds (its page went away).
    void drop_owner(std::string_view owner);

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string owner;
        std::shared_ptr<const RgbaImage> image;
    };
    const Entry* find(std::string_view owner, ResourceId rid) const;

    std::map<ResourceId, Entry> entries_;
    ResourceId next_id_ = 1;
};

}  // namespace shell::gtk
