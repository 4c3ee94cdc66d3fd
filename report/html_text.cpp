#include "report/html_text.h"

#include "translation/utf8.h"

// What an HTML document may not hold as a raw character: C0 and C1 controls
// other than tab and line feed (carriage return would be folded away), DEL
// and the Unicode noncharacters.
static bool ForbiddenInHtml(char32_t c)
{
    if (c < 0x20)
        return c != '\t' && c != '\n';
    if (c >= 0x7F && c <= 0x9F)
        return true;
    if (c >= 0xFDD0 && c <= 0xFDEF)
        return true;
    return (c & 0xFFFE) == 0xFFFE;
}

void AppendHtmlText(std::string_view text, std::string& out)
{
    static const char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD
    out.reserve(out.size() + text.size());
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        switch (c) {
        case '&': out += "&amp;"; ++at; continue;
        case '<': out += "&lt;"; ++at; continue;
        case '>': out += "&gt;"; ++at; continue;
        case '"': out += "&quot;"; ++at; continue;
        case '\'': out += "&#39;"; ++at; continue;
        default: break;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            out += Replacement;
            ++at;
        } else {
            if (ForbiddenInHtml(codePoint))
                out += Replacement;
            else
                out.append(text.data() + at, static_cast<size_t>(length));
            at += static_cast<size_t>(length);
        }
    }
}

std::string HtmlText(std::string_view text)
{
    std::string out;
    AppendHtmlText(text, out);
    return out;
}
