// Comparing what the translation file readers give, for the PO and CSV tests.
#pragma once

#include "translation/translation_entry.h"

#include <string>
#include <string_view>
#include <vector>

// Entries compare by what a file carries, not by where they were read.
void ExpectSameEntries(const std::vector<TranslationEntry>& actual, const std::vector<TranslationEntry>& expected);

// The problems of `file`, one "LINE: message" a line, for a failure message.
std::string DescribeProblems(const TranslationFile& file);

// `utf8` as UTF-16, as Windows editors save "Unicode": either byte order,
// with or without a byte order mark.
std::string AsUtf16(const std::string& utf8, bool bigEndian, bool byteOrderMark);

// That `read` refuses `utf8` saved as UTF-16, each way, with one problem of
// the whole file saying so and no entry.
void ExpectRefusedAsUtf16(TranslationFile (*read)(std::string_view), const std::string& utf8);
