// Comparing what the translation file readers give, for the PO and CSV tests.
#pragma once

#include "translation/translation_entry.h"

#include <string>
#include <vector>

// Entries compare by what a file carries, not by where they were read.
void ExpectSameEntries(const std::vector<TranslationEntry>& actual, const std::vector<TranslationEntry>& expected);

// The problems of `file`, one "LINE: message" a line, for a failure message.
std::string DescribeProblems(const TranslationFile& file);
