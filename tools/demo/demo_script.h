// The sample dialogue of the demo images: a small adventure's script, one
// script string per line, and the French translation that is under way for
// some of its lines.
#pragma once

#include <string>

// Number of script strings in the sample dialogue.
extern const int DemoScriptLineCount;

// Line `line` (0 to DemoScriptLineCount - 1) as Windows-1252 text.
std::string DemoLineText(int line);

// The French of line `line` as Windows-1252 text, padded with spaces to the
// length of the original so the string keeps its place in the image; empty
// when the line is not translated yet.
std::string DemoLineTranslation(int line);

// The same two texts in UTF-8, as the translation files hold them; the
// script is written in UTF-8, so they need no conversion.
std::string DemoLineTextUtf8(int line);
std::string DemoLineTranslationUtf8(int line);
