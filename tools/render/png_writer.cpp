/*
 * Flattens the canvas into packed red, green and blue bytes and hands them to libpng's simplified
 * writing interface, which creates the file in one call.
 */
#include "tools/render/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

bool WriteCanvasPng(const RgbCanvas& canvas, const std::string& path, std::string* error)
{
    const std::vector<Colour>& pixels = canvas.Pixels();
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
    // The first 0 asks for no conversion to 8 bits, the second for tightly packed rows, which is
    // how `rgb` was filled.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
