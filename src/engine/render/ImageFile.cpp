/*
 * Moves pixels between encoded image bytes and CpuImage, with stb doing the coding and decoding. A
 * read loads the whole file and passes it to Decode, the same path RestorePixels takes with the
 * bytes an image holds in `file`. Releasing and restoring work as a pair: an image without such
 * bytes is left as it is by both. Rows are flipped on each crossing, in and out.
 */
#include "engine/render/ImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

// Private copies of stb's functions, so no other part of the program can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

// Image files store the top row first; CpuImage the bottom row.
void FlipRows(const uint8_t* src, uint8_t* dst, int width, int height) {
    // `src` and `dst` must not overlap, since rows are copied straight across: with height 3, row
    // 0 lands in row 2 and row 2 in row 0.
    size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + size_t(height - 1 - y) * stride, src + size_t(y) * stride, stride);
}

} // namespace

bool ImageFile::Read(const std::string& path, CpuImage& out, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "Cannot open image " + path;
        return false;
    }
    std::stringstream bytes;
    bytes << file.rdbuf();
    return Decode(bytes.str(), path, out, error);
}

bool ImageFile::Decode(const std::string& bytes, const std::string& source, CpuImage& out,
                       std::string* error) {
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, so longer input is never passed on. Asking for 4 channels
    // makes grey or RGB files arrive as RGBA too.
    stbi_uc* data = bytes.size() > size_t(INT32_MAX)
                        ? nullptr
                        : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error)
            *error =
                "Cannot read image " + source + ": " + (bytes.empty() ? "empty file" : stbi_failure_reason());
        return false;
    }
    // `out` is first touched here, so a failed decode leaves its old pixels and version in place.
    out.width = w;
    out.height = h;
    out.rgba.resize(size_t(w) * size_t(h) * 4);
    FlipRows(data, out.rgba.data(), w, h);
    stbi_image_free(data);
    ++out.version;
    return true;
}

void ImageFile::ReleasePixels(CpuImage& image) {
    // Without the file's bytes the pixels could not be decoded again, so they stay.
    if (!image.file) return;
    // Swapped out, not assigned from {}: that would keep the capacity.
    std::vector<uint8_t>().swap(image.rgba);
    std::vector<uint8_t>().swap(image.alpha);
}

void ImageFile::RestorePixels(CpuImage& image) {
    if (!image.file || !image.rgba.empty() || !image.alpha.empty()) return;
    // Decoding into a temporary keeps the version bump in Decode away from `image`. If the result
    // fails or differs in size, opaque white of the old size stands in.
    CpuImage decoded;
    // The bytes were decoded once when loaded; should they fail now, the size still holds.
    if (Decode(*image.file, "", decoded) && decoded.width == image.width && decoded.height == image.height)
        image.rgba = std::move(decoded.rgba);
    else
        image.rgba.assign(size_t(std::max(image.width, 0)) * size_t(std::max(image.height, 0)) * 4, 255);
}

bool ImageFile::WritePng(const std::string& path, const CpuImage& image, std::string* error) {
    // The size must match exactly (2 x 2 needs 16 bytes), because the row copies below read by
    // width and height alone.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error)
            *error = "Cannot write " + path + ": the image is empty or its pixels do not match its size";
        return false;
    }
    std::vector<uint8_t> top(image.rgba.size());
    FlipRows(image.rgba.data(), top.data(), image.width, image.height);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, top.data(), image.width * 4)) {
        if (error) *error = "Cannot write " + path;
        return false;
    }
    return true;
}

} // namespace eng
