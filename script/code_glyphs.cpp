#include "script/code_glyphs.h"

#include "rom/char_table.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <vector>

namespace {

// The combining diacritical marks, U+0300 to U+036F: the accents a letter of
// the table may carry.
constexpr char32_t FirstMark = 0x0300;
constexpr char32_t LastMark = 0x036F;

std::string Utf8Of(char32_t codePoint)
{
    std::string text;
    AppendUtf8(codePoint, text);
    return text;
}

// The single characters `table` has, in code order, with their codes.
std::vector<TextTable::Entry> SingleCharacters(const TextTable& table)
{
    std::vector<TextTable::Entry> characters;
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        const std::string* text = table.TextOf(code);
        char32_t codePoint = 0;
        if (text != nullptr && DecodeUtf8At(*text, 0, &codePoint) == static_cast<int>(text->size()))
            characters.push_back({*text, code});
    }
    return characters;
}

// The glyph of a letter the font lacks. Its base letter is the first of
// `drawn` (in code order) that NFC composes with a mark into it; the mark's
// pixels come from the first letter of `drawn` that is some base letter with
// that mark (é: e with U+0301). Without a base it is blank.
GlyphRecipe LetterRecipe(const std::string& letter, const TextTable& drawn)
{
    GlyphRecipe recipe;
    // Turned marks: Spanish opens questions and exclamations with them.
    static const char* const TurnedPairs[][2] = {{"\xC2\xBF", "?"}, {"\xC2\xA1", "!"}};
    for (const auto& pair : TurnedPairs)
        if (letter == pair[0])
            if (const TextTable::Entry* entry = drawn.EntryOf(pair[1]))
                return {GlyphRecipe::Kind::Turned, {entry->code}};

    const std::vector<TextTable::Entry> characters = SingleCharacters(drawn);
    for (char32_t mark = FirstMark; mark <= LastMark; ++mark) {
        const std::string markText = Utf8Of(mark);
        const TextTable::Entry* base = nullptr;
        for (const TextTable::Entry& character : characters)
            if (ToNfc(character.text + markText) == letter) {
                base = &character;
                break;
            }
        if (base == nullptr)
            continue;
        for (const TextTable::Entry& donor : characters)
            for (const TextTable::Entry& donorBase : characters)
                if (donor.code != donorBase.code && ToNfc(donorBase.text + markText) == donor.text)
                    return {GlyphRecipe::Kind::Marked, {base->code, donor.code, donorBase.code}};
        recipe = {GlyphRecipe::Kind::Copy, {base->code}};
        break;
    }
    return recipe;
}

} // namespace

GlyphRecipe GlyphRecipeFor(const std::string& text, const TextTable& drawn, const TextTable& planned)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0)
            return {};
        characters.push_back(text.substr(at, static_cast<size_t>(length)));
        at += static_cast<size_t>(length);
    }
    if (characters.size() == 1)
        return LetterRecipe(text, drawn);
    GlyphRecipe recipe{GlyphRecipe::Kind::Group, {}};
    for (size_t i = 0; i < characters.size(); ++i) {
        const TextTable::Entry* entry = planned.EntryOf(characters[i]);
        if (entry == nullptr)
            return {};
        recipe.codes.push_back(entry->code);
    }
    return recipe;
}
