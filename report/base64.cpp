#include "report/base64.h"

static const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void AppendBase64(const uint8_t* data, size_t size, std::string& out)
{
    out.reserve(out.size() + (size + 2) / 3 * 4);
    size_t at = 0;
    // Three bytes make four characters of six bits each.
    for (; at + 3 <= size; at += 3) {
        const uint32_t group = data[at] << 16 | data[at + 1] << 8 | data[at + 2];
        out += Base64Alphabet[group >> 18];
        out += Base64Alphabet[(group >> 12) & 0x3F];
        out += Base64Alphabet[(group >> 6) & 0x3F];
        out += Base64Alphabet[group & 0x3F];
    }
    // One or two bytes left: two or three characters, then '=' to a group of four.
    const size_t left = size - at;
    if (left == 0)
        return;
    const uint32_t group = data[at] << 16 | (left == 2 ? data[at + 1] << 8 : 0);
    out += Base64Alphabet[group >> 18];
    out += Base64Alphabet[(group >> 12) & 0x3F];
    out += left == 2 ? Base64Alphabet[(group >> 6) & 0x3F] : '=';
    out += '=';
}
