// Base64 (RFC 4648, with padding), the form of the pictures a report carries
// inside its own file as data: URIs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the Base64 text of `size` bytes at `data` to `out`.
void AppendBase64(const uint8_t* data, size_t size, std::string& out);
