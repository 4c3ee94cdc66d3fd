// Text from outside put into a report over arbitrary bytes: what comes out is
// valid UTF-8 holding no character that could end a text or an attribute and
// no control character, and decoding its references gives the input back
// wherever the input was text HTML may hold.
#include "fuzz/fuzz_check.h"
#include "report/html_text.h"
#include "translation/utf8.h"

#include <string>
#include <string_view>

// The input with each of HTML's five references decoded; anything else is kept.
static std::string Unescape(std::string_view html)
{
    static const struct {
        std::string_view reference;
        char character;
    } References[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (size_t at = 0; at < html.size();) {
        bool decoded = false;
        for (const auto& r : References) {
            if (html.substr(at, r.reference.size()) == r.reference) {
                out += r.character;
                at += r.reference.size();
                decoded = true;
                break;
            }
        }
        if (!decoded)
            out += html[at++];
    }
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string html = HtmlText(input);
    Utf8Error error;
    Require(CheckUtf8(html, &error));
    for (size_t at = 0; at < html.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(html[at]);
        Require(c != '<' && c != '>' && c != '"' && c != '\'');
        Require(c >= 0x20 || c == '\t' || c == '\n');
        Require(c != 0x7F);
        if (c == '&')
            Require(html.compare(at, 5, "&amp;") == 0 || html.compare(at, 4, "&lt;") == 0 ||
                    html.compare(at, 4, "&gt;") == 0 || html.compare(at, 6, "&quot;") == 0 ||
                    html.compare(at, 5, "&#39;") == 0);
    }
    // Valid UTF-8 without controls comes back whole.
    bool plain = CheckUtf8(input, &error) && input.find('\r') == std::string_view::npos;
    for (unsigned char c : input)
        plain = plain && (c >= 0x20 || c == '\t' || c == '\n') && c != 0x7F;
    if (plain && html.find("\xEF\xBF\xBD") == std::string::npos)
        Require(Unescape(html) == input);
    return 0;
}
