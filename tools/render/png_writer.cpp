#include "tools/render/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

bool WriteCanvasPng(const standin::Canvas& canvas, const std::string& path, std::string* error)
{
    // COLORREF is 0x00BBGGRR: red is the low byte.
    std::vector<png_byte> rgb(static_cast<size_t>(canvas.width) * canvas.height * 3);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        COLORREF pixel = canvas.pixels[i];
        rgb[3 * i] = GetRValue(pixel);
        rgb[3 * i + 1] = GetGValue(pixel);
        rgb[3 * i + 2] = GetBValue(pixel);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width);
    image.height = static_cast<png_uint_32>(canvas.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        *error = "cannot write " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
