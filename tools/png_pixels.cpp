// Decodes an 8-bit RGBA, non-interlaced PNG into a C++ source holding its pixels, so that
// an image can be used at run time without an image decoder.
//
//   png_pixels <input.png> <output.cpp> <namespace> <symbol>
//
// The output defines, inside <namespace>:
//   extern const int <symbol>_width;                          // pixels
//   extern const int <symbol>_height;                         // pixels
//   extern const std::span<const std::uint8_t> <symbol>_rgba; // width * height * 4 bytes,
//                                                             // rows top to bottom, R G B A
// Code that uses them declares the same three names.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxDimension = 16384;
constexpr std::size_t kBytesPerPixel = 4;

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;
};

[[noreturn]] void die(std::string_view message) {
    std::cerr << "png_pixels: " << message << "\n";
    std::exit(1);
}

std::uint32_t read_u32(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// The zlib stream must hold exactly `size` bytes.
Bytes inflate_exactly(const Bytes& compressed, std::size_t size) {
    Bytes out(size + 1);  // one spare byte reveals data beyond the expected end
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) die("cannot start zlib");
    stream.next_in = const_cast<Bytes::value_type*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) die("image data is damaged or truncated");
    if (produced != size) die("image data has the wrong size");
    out.resize(size);
    return out;
}

std::uint8_t paeth(int left, int up, int up_left) {
    const int estimate = left + up - up_left;
    const int to_left = std::abs(estimate - left);
    const int to_up = std::abs(estimate - up);
    const int to_up_left = std::abs(estimate - up_left);
    if (to_left <= to_up && to_left <= to_up_left) return static_cast<std::uint8_t>(left);
    if (to_up <= to_up_left) return static_cast<std::uint8_t>(up);
    return static_cast<std::uint8_t>(up_left);
}

// Undoes the per-row filters; `filtered` holds a filter byte before every row.
Bytes unfilter(const Bytes& filtered, std::uint32_t width, std::uint32_t height) {
    const std::size_t stride = std::size_t{width} * kBytesPerPixel;
    Bytes pixels(stride * height);
    const Bytes zero_row(stride, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t filter = filtered[y * (stride + 1)];
        const std::uint8_t* in = &filtered[y * (stride + 1) + 1];
        std::uint8_t* row = &pixels[y * stride];
        const std::uint8_t* above = y == 0 ? zero_row.data() : &pixels[(y - 1) * stride];
        for (std::size_t x = 0; x < stride; ++x) {
            const int left = x >= kBytesPerPixel ? row[x - kBytesPerPixel] : 0;
            const int up = above[x];
            const int up_left = x >= kBytesPerPixel ? above[x - kBytesPerPixel] : 0;
            int predictor = 0;
            switch (filter) {
                case 0: predictor = 0; break;
                case 1: predictor = left; break;
                case 2: predictor = up; break;
                case 3: predictor = (left + up) / 2; break;
                case 4: predictor = paeth(left, up, up_left); break;
                default: die("unknown row filter " + std::to_string(filter));
            }
            row[x] = static_cast<std::uint8_t>(in[x] + predictor);
        }
    }
    return pixels;
}

Image decode_png(const Bytes& file) {
    if (file.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), file.begin())) {
        die("not a PNG file");
    }
    Image image;
    Bytes compressed;
    bool seen_header = false;
    bool seen_end = false;
    std::size_t at = kSignature.size();
    while (!seen_end) {
        if (file.size() - at < 12) die("truncated chunk");
        const std::uint32_t length = read_u32(file, at);
        if (length > file.size() - at - 12) die("truncated chunk");
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = &file[at + 8];
        const auto crc = crc32(crc32(0, nullptr, 0), &file[at + 4], length + 4);
        if (crc != read_u32(file, at + 8 + length)) die("checksum mismatch in chunk " + type);

        if (type == "IHDR") {
            if (length != 13) die("bad IHDR");
            image.width = read_u32(file, at + 8);
            image.height = read_u32(file, at + 12);
            // bit depth, colour type, compression, filter method, interlace
            if (data[8] != 8 || data[9] != 6) die("only 8-bit RGBA images are supported");
            if (data[10] != 0 || data[11] != 0) die("unknown compression or filter method");
            if (data[12] != 0) die("interlaced images are not supported");
            if (image.width == 0 || image.height == 0 || image.width > kMaxDimension ||
                image.height > kMaxDimension) {
                die("unsupported image size");
            }
            seen_header = true;
        } else if (type == "IDAT") {
            if (!seen_header) die("IDAT before IHDR");
            compressed.insert(compressed.end(), data, data + length);
        } else if (type == "IEND") {
            seen_end = true;
        } else if ((type[0] & 0x20) == 0) {
            die("unknown critical chunk " + type);
        }
        at += std::size_t{length} + 12;
    }
    if (!seen_header || compressed.empty()) die("no image data");

    const std::size_t stride = std::size_t{image.width} * kBytesPerPixel;
    const Bytes filtered = inflate_exactly(compressed, (stride + 1) * image.height);
    image.rgba = unfilter(filtered, image.width, image.height);
    return image;
}

void write_source(std::ostream& out, const Image& image, std::string_view input,
                  std::string_view ns, std::string_view symbol) {
    out << "// Generated by png_pixels from " << input << "; do not edit.\n"
        << "#include <cstdint>\n#include <span>\n\n"
        << "namespace " << ns << " {\nnamespace {\n"
        << "constexpr std::uint8_t k_" << symbol << "_pixels[] = {";
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        if (i % 24 == 0) out << "\n";
        out << static_cast<unsigned>(image.rgba[i]) << ",";
    }
    out << "\n};\n}  // namespace\n\n"
        << "extern const int " << symbol << "_width;\n"
        << "extern const int " << symbol << "_height;\n"
        << "extern const std::span<const std::uint8_t> " << symbol << "_rgba;\n"
        << "const int " << symbol << "_width = " << image.width << ";\n"
        << "const int " << symbol << "_height = " << image.height << ";\n"
        << "const std::span<const std::uint8_t> " << symbol << "_rgba{k_" << symbol << "_pixels};\n"
        << "}  // namespace " << ns << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: png_pixels <input.png> <output.cpp> <namespace> <symbol>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) die(std::string("cannot read ") + argv[1]);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    const Image image = decode_png(file);

    std::ofstream out(argv[2], std::ios::binary);
    write_source(out, image, argv[1], argv[3], argv[4]);
    if (!out) die(std::string("cannot write ") + argv[2]);
    return 0;
}
