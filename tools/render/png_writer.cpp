/*
 * Packs a canvas's colours into RGB bytes, has libpng encode them in memory, and only then passes
 * the result to ReplaceFileContents, so a failed encoding never reaches the file at the path.
 */
#include "tools/render/png_writer.h"

#include "platform/file_replace.h"

#include <png.h>

#include <cstring>
#include <vector>

bool WriteCanvasPng(const RgbCanvas& canvas, const std::string& path, std::string* error)
{
    const std::vector<Colour>& pixels = canvas.Pixels();
    // Three bytes per pixel with no padding between rows, which is what the row stride of 0 passed
    // to libpng below stands for.
    std::vector<png_byte> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[3 * i] = RedOf(pixels[i]);
        rgb[3 * i + 1] = GreenOf(pixels[i]);
        rgb[3 * i + 2] = BlueOf(pixels[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height());
    image.format = PNG_FORMAT_RGB;
    // Made in memory, then written as every file is (through the file seam).
    png_alloc_size_t size = 0;
    std::vector<png_byte> png;
    // Without a buffer this call only stores the needed byte count in `size`; the second call does
    // the writing.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        png.resize(size);
        if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr))
            png.clear();
    }
    if (png.empty()) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    const FileResult written = ReplaceFileContents(path.c_str(), png.data(), size);
    if (!written.ok)
        *error = "cannot write " + path + ": " + written.reason;
    return written.ok;
}
