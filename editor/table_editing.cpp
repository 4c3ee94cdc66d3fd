/*
 * Turns box text into codes through a translator's table, and codes back into box text. Searching
 * and replacing share one path: TextToUnits encodes the text, NoCharacterCode looks for a unit no
 * string can hold, and only then is the pattern or the image touched, so a refusal leaves both as
 * they were. TableModifyText goes the other way, and its text, end marker included, can be handed
 * back to ReplaceStringThroughTable.
 */
#include "editor/table_editing.h"

#include "editor/modify_text.h"
#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "translation/script_text.h"
#include "translation/utf8.h"

#include <algorithm>

const char TableEndMarker[] = "\xC2\xAC";

// Every character of `text` that `table` cannot write, one a line.
static std::string Unwritable(const std::vector<TextProblem>& problems, const char* tableName)
{
    std::string text;
    for (const TextProblem& problem : problems) {
        if (!text.empty())
            text += "\n";
        text += "Character " + std::to_string(problem.column) + ": " + problem.message;
    }
    // The table's name follows the last problem only, giving "Character 3: ... in NAME."; an empty
    // name drops the " in " as well.
    return text + (*tableName != '\0' ? std::string(" in ") + tableName : std::string()) + ".";
}

// The first unit of `units` that no string holds, as its <XXXX>; empty when
// every unit is a character code.
static std::string NoCharacterCode(const std::vector<uint16_t>& units)
{
    for (uint16_t unit : units) {
        // Only units below CharTableSize are character codes. The first one at or above it is
        // enough to refuse the text, so the rest are not looked at.
        if (unit >= CharTableSize)
            return UnitToken(unit);
    }
    return std::string();
}

bool TableSearchPattern(const TextTable& table, const char* tableName, const std::string& text, int32_t maxCodes,
                        SearchPattern* pattern, std::string* refusal)
{
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    if (!TextToUnits(table, text, &units, &problems)) {
        *refusal = "Nothing was searched for:\n" + Unwritable(problems, tableName);
        return false;
    }
    if (const std::string token = NoCharacterCode(units); !token.empty()) {
        *refusal = "Nothing was searched for: " + token + " is no character code, and no string holds one.";
        return false;
    }
    *pattern = {};
    // The length is the smallest of three limits: 120 codes with a `maxCodes` of 79 leave a
    // pattern of 79. The codes past it are dropped without a refusal.
    pattern->length = std::min({static_cast<int32_t>(units.size()), maxCodes, SearchPatternCapacity});
    for (int32_t i = 0; i < pattern->length; ++i)
        Store16LE(pattern->bytes + 2 * i, units[i]);
    return true;
}

std::string TableModifyText(const RomImage& image, const ScriptStringExtent& string, const TextTable& table)
{
    const int32_t shown = EditedLength(string);
    std::vector<uint16_t> units(static_cast<size_t>(shown));
    for (int32_t i = 0; i < shown; ++i)
        units[i] = Load16LE(image.bytes + string.offset + 2 * i);
    std::string text = UnitsToText(table, units);
    // The marker tells the user that the string ends here, so a string shown only in part goes
    // without it.
    if (string.length <= MaxEditedLength)
        text += TableEndMarker;
    return text;
}

bool ReplaceStringThroughTable(RomImage& image, const ScriptStringExtent& string, const TextTable& table,
                               const char* tableName, const std::string& given, std::string* refusal)
{
    std::string_view text = given;
    const std::string_view marker = TableEndMarker;
    // The marker has to go before the spaces: in "AB  ¬" the spaces are trailing only once it is
    // gone. At most one marker is taken off.
    if (text.size() >= marker.size() && text.substr(text.size() - marker.size()) == marker)
        text.remove_suffix(marker.size());
    // Trimmed spaces do not count against the string's length below; the padding puts space codes
    // back in their place.
    text = WithoutTrailingSpaces(text);

    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    if (!TextToUnits(table, text, &units, &problems)) {
        *refusal = "Nothing was written:\n" + Unwritable(problems, tableName);
        return false;
    }
    if (const std::string token = NoCharacterCode(units); !token.empty()) {
        *refusal = "Nothing was written: " + token + " is no character code, and would end the string there.";
        return false;
    }
    const int32_t count = EditedLength(string);
    // This must come before the resize, which would otherwise cut a long text without a word.
    if (units.size() > static_cast<size_t>(count)) {
        *refusal = "Nothing was written: \"" + std::string(text) + "\" takes " + std::to_string(units.size()) +
                   " codes, and the string holds " + std::to_string(count) + ".";
        return false;
    }
    // Padding keeps the string's length: 3 codes in a string of 5 units are followed by two space
    // codes, so nothing of the old text shows behind the new.
    units.resize(static_cast<size_t>(count), table.SpaceCode());
    for (int32_t i = 0; i < count; ++i)
        Store16LE(image.bytes + string.offset + 2 * i, units[i]);
    return true;
}

std::vector<std::string> LettersBeyondTheGame(const TextTable& table)
{
    std::vector<std::string> letters;
    const TextTable& game = TextTable::Game();
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        const std::string* text = table.TextOf(code);
        if (text == nullptr)
            continue;
        char32_t codePoint = 0;
        // The decoded length equals the whole text only when the entry is a single character.
        if (DecodeUtf8At(*text, 0, &codePoint) != static_cast<int>(text->size()))
            continue; // several letters, or one with a mark NFC kept apart
        // Two codes may share one text, so a letter already listed is skipped; the rising codes
        // give the list its order.
        if (game.EntryOf(*text) == nullptr && std::find(letters.begin(), letters.end(), *text) == letters.end())
            letters.push_back(*text);
    }
    return letters;
}
