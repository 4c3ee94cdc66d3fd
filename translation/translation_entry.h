// One script line as the translation files (PO, CSV) carry it, and what a
// reader of such a file reports about lines it cannot take.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TranslationEntry {
    int32_t offset = 0;     // where the line starts in the image; its key
    int32_t page = -1;      // the page where the window first shows it; -1 unknown
    int32_t line = -1;      // its line on that page, 0 to 29; -1 unknown
    int32_t maxLength = -1; // the most units its text may have; -1 unknown
    std::string reference;  // the reference image's text (UTF-8)
    std::string translation; // the working text (UTF-8); empty = untranslated
    bool fuzzy = false;      // marked as needing review: not to be imported
    int32_t fileLine = 0;    // line of the file where its translation starts (from 1): the
                             // msgstr of a PO entry, the first line of a CSV row
};

// A line of an input file at fault (from 1; 0 for the file as a whole).
struct ReadProblem {
    int32_t line = 0;
    std::string message;
};

// What a reader of a translation file gives: every entry it could take, and
// every problem it met (reading goes on after one, to list them all).
struct TranslationFile {
    std::vector<TranslationEntry> entries;
    std::vector<ReadProblem> problems;
};

// The offset as the window prints it: 7 upper-case hex digits ("0094460"),
// 8 past 0xFFFFFFF. AppendOffset appends the same to `out`.
std::string FormatOffset(int32_t offset);
void AppendOffset(int32_t offset, std::string& out);

// Appends `value` in decimal digits, as the files write page, line and length.
void AppendCount(int32_t value, std::string& out);

// The value of one hex digit (either case), or -1 for any other character.
int HexDigitValue(char c);

// Reads an offset written in hex, with or without "0x"; false unless `text`
// is 1 to 8 hex digits giving a value from 0 to INT32_MAX.
bool ParseOffset(std::string_view text, int32_t* offset);
