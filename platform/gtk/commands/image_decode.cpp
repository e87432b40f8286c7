/*
 * Turns encoded image bytes, or a file, into a tightly packed RGBA buffer with gdk-pixbuf, and
 * runs such work on a GIO worker thread. decode_image feeds the bytes to a pixbuf loader in 64 KiB
 * chunks, while a size-prepared handler checks the dimensions the loader announces.
 * load_image_file reads a file in chunks of the same size, under a cap on the total, and passes
 * the bytes to decode_image. decode_in_background puts the work and its completion in a heap Job
 * owned by a GTask, whose callback delivers the result on the event loop.
 */
#include "image_decode.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "../gobject_ptr.hpp"

namespace shell::gtk {

namespace {

// Used for both loader writes and file reads: a 200 KiB input goes in as chunks of 64, 64, 64 and
// 8 KiB.
constexpr std::size_t kChunkBytes = 64 * 1024;

struct SizeGuard {
    std::string refusal;
};

// The loader calls this once it knows the dimensions. A refusal is recorded in the guard, and
// decode_image reports it ahead of any write or close error.
void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto fits = check_image_size(width, height);
    if (fits) return;
    static_cast<SizeGuard*>(data)->refusal = fits.error().message;
    // A zero size makes the loaders stop before they allocate the pixels.
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// A failure that set no GError still gives a readable message.
std::string message_of(const GErrorPtr& error) { return error ? error->message : "unknown error"; }

RgbaImage to_rgba(GdkPixbuf* pixbuf) {
    // A copy with an alpha channel, whatever the source had.
    auto with_alpha = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0));
    RgbaImage image;
    image.width = gdk_pixbuf_get_width(with_alpha.get());
    image.height = gdk_pixbuf_get_height(with_alpha.get());
    // Rows may be padded beyond width*4 bytes, so pixels are copied row by row into a tight
    // buffer: a row 3 pixels wide copies 12 bytes even when the stride is 16.
    const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(with_alpha.get()));
    const auto row_bytes = static_cast<std::size_t>(image.width) * 4;
    const guint8* pixels = gdk_pixbuf_read_pixels(with_alpha.get());
    image.rgba.resize(row_bytes * static_cast<std::size_t>(image.height));
    for (std::size_t row = 0; row < static_cast<std::size_t>(image.height); ++row)
        std::copy_n(pixels + row * stride, row_bytes, image.rgba.data() + row * row_bytes);
    return image;
}

}  // namespace

Expected<RgbaImage> decode_image(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return fail("cannot decode an image from no bytes");
    auto loader = GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
    SizeGuard guard;
    SignalConnection sized(loader.get(), g_signal_connect(loader.get(), "size-prepared",
                                                          G_CALLBACK(on_size_prepared), &guard));
    GError* raw = nullptr;
    bool written = true;
    // The loop stops at the first failed write, or as soon as the size handler has refused, so no
    // further bytes are pushed.
    for (std::size_t at = 0; at < bytes.size() && written && guard.refusal.empty();
         at += kChunkBytes) {
        const std::size_t length = std::min(kChunkBytes, bytes.size() - at);
        written = gdk_pixbuf_loader_write(loader.get(), bytes.data() + at, length, &raw) == TRUE;
    }
    // Ownership of the write error is taken and raw is reset, so that close can report an error of
    // its own into it.
    GErrorPtr write_error(raw);
    raw = nullptr;
    // Closing is required even after a failure; its verdict counts only after a full write.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &raw : nullptr) == TRUE;
    GErrorPtr close_error(raw);
    if (!guard.refusal.empty()) return fail(guard.refusal);
    if (!written) return fail("cannot decode the image: " + message_of(write_error));
    if (!closed) return fail("cannot decode the image: " + message_of(close_error));
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    // The loader keeps ownership of this pixbuf; to_rgba reads it through its own copy with an
    // alpha channel.
    if (pixbuf == nullptr) return fail("cannot decode the image: no picture in it");
    return to_rgba(pixbuf);
}

Expected<RgbaImage> load_image_file(const std::string& path) {
    auto file = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
    GError* raw = nullptr;
    auto stream = GObjectPtr<GFileInputStream>::adopt(g_file_read(file.get(), nullptr, &raw));
    GErrorPtr open_error(raw);
    if (!stream) return fail("cannot read " + path + ": " + message_of(open_error));

    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> chunk(kChunkBytes);
    for (;;) {
        const gssize got = g_input_stream_read(G_INPUT_STREAM(stream.get()), chunk.data(),
                                               chunk.size(), nullptr, &raw);
        GErrorPtr read_error(raw);
        raw = nullptr;
        if (got < 0) return fail("cannot read " + path + ": " + message_of(read_error));
        if (got == 0) break;
        // The size is checked before appending, so the buffer never grows past
        // kMaxEncodedFileBytes.
        if (bytes.size() + static_cast<std::size_t>(got) > kMaxEncodedFileBytes)
            return fail("cannot read " + path + ": the file is larger than " +
                        std::to_string(kMaxEncodedFileBytes) + " bytes");
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    }
    auto image = decode_image(bytes);
    // Decode errors are prefixed with the path so the page can tell which file failed.
    if (!image) return fail(path + ": " + image.error().message);
    return image;
}

void decode_in_background(ImageWork work, ImageDone done) {
    struct Job {
        ImageWork work;
        ImageDone done;
        std::optional<Expected<RgbaImage>> result;
    };
    // The Job belongs to the task data and is deleted by its destroy notify when the task is
    // finalized, which keeps it alive across the handoff to the worker thread and back.
    auto* job = new Job{std::move(work), std::move(done), std::nullopt};
    auto task = GObjectPtr<GTask>::adopt(g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult* result, gpointer) {
            auto* finished = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
            // Answer and let go of the caller's things here, on the event loop.
            ImageDone answer = std::move(finished->done);
            answer(std::move(*finished->result));
        },
        nullptr));
    g_task_set_task_data(task.get(), job, [](gpointer data) { delete static_cast<Job*>(data); });
    g_task_run_in_thread(task.get(), [](GTask* running, gpointer, gpointer data, GCancellable*) {
        auto* current = static_cast<Job*>(data);
        // This runs on the worker thread: only the work function runs here, and the result is
        // stored in the Job for the completion callback.
        current->result = current->work();
        // The boolean only signals completion; the real result travels in the Job.
        g_task_return_boolean(running, TRUE);
    });
}

}  // namespace shell::gtk
