// Text from outside (image texts, table entries, file names, metadata) put
// into an HTML document so that it shows as itself and is never read as
// markup: the characters that HTML gives a meaning escaped, and whatever is
// no text at all replaced.
#pragma once

#include <string>
#include <string_view>

// Appends `text` to `out` fit for element content and for a quoted attribute
// value alike: & < > " ' as character references; bytes that are not UTF-8,
// control characters (but tab and line feed) and noncharacters as U+FFFD,
// which HTML forbids raw.
void AppendHtmlText(std::string_view text, std::string& out);

std::string HtmlText(std::string_view text);
