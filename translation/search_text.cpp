#include "translation/search_text.h"

#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <algorithm>

namespace {

// The one unit of `piece` (a character or a token), or false when it has none.
bool OneUnit(const TextTable& table, std::string_view piece, uint16_t* unit)
{
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    if (!TextToUnits(table, piece, &units, &problems) || units.size() != 1)
        return false;
    *unit = units[0];
    return true;
}

} // namespace

std::vector<UnitChoice> SearchUnits(std::string_view given, bool ignoreCase, size_t maxCharacters,
                                    std::vector<TextProblem>* problems, bool* truncated, const TextTable& table)
{
    const std::string composed = ToNfc(given);
    const std::string_view text = composed;
    std::vector<UnitChoice> choices;
    problems->clear();
    *truncated = false;
    int32_t column = 1;
    for (size_t at = 0; at < text.size(); ++column) {
        if (choices.size() == maxCharacters) {
            *truncated = true;
            break;
        }
        if (const int32_t token = UnitTokenAt(text, at); token >= 0) {
            choices.push_back({static_cast<uint16_t>(token)});
            at += 6;
            continue;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            problems->push_back({column, "character " + std::to_string(column) + " is not valid UTF-8"});
            choices.push_back({0});
            ++at;
            continue;
        }
        const std::string_view piece = text.substr(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        UnitChoice choice;
        uint16_t unit;
        if (piece != "<" && OneUnit(table, piece, &unit))
            choice.push_back(unit);
        if (ignoreCase) {
            for (char32_t other : OtherCases(codePoint)) {
                std::string otherText;
                AppendUtf8(other, otherText);
                if (OneUnit(table, otherText, &unit) && std::find(choice.begin(), choice.end(), unit) == choice.end())
                    choice.push_back(unit);
            }
        }
        if (choice.empty()) {
            std::string shown(piece);
            problems->push_back({column, "'" + shown + "' (character " + std::to_string(column) +
                                             ") has no table entry"});
            choice.push_back(0);
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}
