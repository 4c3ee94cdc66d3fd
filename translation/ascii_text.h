// Words of the file formats' own vocabulary (a CSV header's column names, a
// PO charset, true and false), which are ASCII and compared without case.
#pragma once

#include <string_view>

// Whether `a` and `b` are the same once ASCII letters are taken without
// case; every other byte must match exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
