#include "script/code_plan.h"

#include "script/translation_import.h"
#include "translation/script_text.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

void CountUnit(uint16_t unit, CodeUses& uses)
{
    if (unit < CharTableSize)
        ++uses[unit];
}

// The text of the character at `column` (from 1) of `text` (in NFC),
// counting columns as TextToUnits does: a <XXXX> token is one column, a
// byte that is not UTF-8 one too; "" where that is no character a table
// entry can stand for.
std::string LetterAtColumn(std::string_view text, int32_t column)
{
    int32_t at_column = 1;
    for (size_t at = 0; at < text.size(); ++at_column) {
        if (text[at] == '<' && UnitTokenAt(text, at) >= 0) {
            if (at_column == column)
                return "";
            at += 6;
            continue;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (at_column == column) {
            if (length == 0 || codePoint < 0x20 || codePoint == 0x7F || codePoint == '<' || codePoint == '>' ||
                IsCombiningMark(codePoint))
                return "";
            return std::string(text.substr(at, static_cast<size_t>(length)));
        }
        at += length == 0 ? 1 : static_cast<size_t>(length);
    }
    return "";
}

// The characters of `text`, each as its UTF-8 bytes; a byte that is not
// UTF-8 as itself.
std::vector<std::string> Characters(std::string_view text)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        const size_t taken = length == 0 ? 1 : static_cast<size_t>(length);
        characters.emplace_back(text.substr(at, taken));
        at += taken;
    }
    return characters;
}

// Whether `character` is a letter (a character with another case) that
// `table` has an entry of its own for, so a group's glyph can be drawn
// from the font's glyph of it.
bool IsDrawnLetter(const std::string& character, const TextTable& table)
{
    char32_t codePoint = 0;
    if (DecodeUtf8At(character, 0, &codePoint) == 0 || OtherCases(codePoint).empty())
        return false;
    return table.EntryOf(character) != nullptr;
}

// The table with `groups` added over `codes`, in order.
TextTable WithGroups(const TextTable& table, const std::vector<std::string>& groups,
                     const std::vector<uint16_t>& codes)
{
    TextTable with = table;
    for (size_t i = 0; i < groups.size() && i < codes.size(); ++i)
        with.Add(codes[i], groups[i]);
    return with;
}

// An item as the greedy sees it: its text in NFC, its characters, and how
// many codes it is over its line through the current table.
struct ItemState {
    std::string text;
    std::vector<std::string> characters;
    int32_t length;
    int32_t over;
};

// What adding a group would do: the items it makes fit, then the codes it
// removes beyond their lines. Compared as a pair, larger better.
struct Gain {
    int32_t fit = 0;
    int64_t removed = 0;

    bool operator<(const Gain& other) const { return std::tie(fit, removed) < std::tie(other.fit, other.removed); }
    bool Helps() const { return fit > 0 || removed > 0; }
};

// A candidate group: where it occurs among the overlong items, and a bound
// on its gain that needs no encoding (a group of k characters used n times
// saves at most n * (k - 1) codes).
struct Candidate {
    std::string text;
    size_t characters;
    std::vector<std::pair<size_t, int32_t>> items; // item, occurrences
    Gain bound;
};

std::vector<Candidate> CollectCandidates(const std::vector<ItemState>& items, const TextTable& table, size_t longest)
{
    // Keyed by text, so the list comes out in one order whatever the items' order.
    std::map<std::string, Candidate> found;
    std::unordered_map<std::string, bool> drawn; // character -> IsDrawnLetter
    auto isLetter = [&](const std::string& character) {
        auto known = drawn.find(character);
        if (known == drawn.end())
            known = drawn.emplace(character, IsDrawnLetter(character, table)).first;
        return known->second;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemState& item = items[i];
        if (item.over == 0)
            continue;
        std::map<std::string, int32_t> occurrences;
        const size_t count = item.characters.size();
        for (size_t first = 0; first < count; ++first) {
            std::string text;
            for (size_t k = 0; k < longest && first + k < count; ++k) {
                const std::string& character = item.characters[first + k];
                if (!isLetter(character))
                    break; // a space, a mark or a digit: the group would swallow it
                text += character;
                if (k >= 1 && table.EntryOf(text) == nullptr)
                    ++occurrences[text];
            }
        }
        for (const auto& [text, times] : occurrences) {
            Candidate& candidate = found[text];
            if (candidate.items.empty()) {
                candidate.text = text;
                candidate.characters = Characters(text).size();
            }
            candidate.items.emplace_back(i, times);
            const int32_t saving = times * static_cast<int32_t>(candidate.characters - 1);
            candidate.bound.fit += saving >= item.over;
            candidate.bound.removed += std::min(saving, item.over);
        }
    }
    std::vector<Candidate> candidates;
    candidates.reserve(found.size());
    for (auto& [text, candidate] : found)
        candidates.push_back(std::move(candidate));
    return candidates;
}

// Ties between equal gains: the shorter group (its glyph is the more
// legible), then the first in UTF-8 byte order.
bool BeforeOnTie(const Candidate& a, const Candidate& b)
{
    return std::tie(a.characters, a.text) < std::tie(b.characters, b.text);
}

Gain GainOf(const Candidate& candidate, const std::vector<ItemState>& items, const TextTable& with)
{
    Gain gain;
    for (const auto& [index, times] : candidate.items) {
        const ItemState& item = items[index];
        const int32_t over = EncodeTranslation(with, item.text).OverBy(item.length);
        gain.fit += over == 0;
        gain.removed += item.over - over;
    }
    return gain;
}

} // namespace

static std::map<int32_t, const TranslationEntry*> TranslatedLines(const std::vector<TranslationEntry>& entries)
{
    std::map<int32_t, const TranslationEntry*> translated;
    for (const TranslationEntry& entry : entries)
        if (!entry.fuzzy && !entry.translation.empty())
            translated[entry.offset] = &entry;
    return translated;
}

CodeUses CountCodeUses(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                       const std::vector<TranslationEntry>& entries, const TextTable& table)
{
    const std::map<int32_t, const TranslationEntry*> translated = TranslatedLines(entries);
    CodeUses uses{};
    for (const ScriptLine& line : lines) {
        const auto found = translated.find(line.offset);
        if (found == translated.end()) {
            // Not translated yet: it may show either image's text, so each
            // code counts as often as the image that shows it more.
            CodeUses inWorking{}, inReference{};
            for (uint16_t unit : WorkingLineUnits(working, line))
                CountUnit(unit, inWorking);
            for (uint16_t unit : LineUnits(reference, line))
                CountUnit(unit, inReference);
            for (size_t code = 0; code < uses.size(); ++code)
                uses[code] += std::max(inWorking[code], inReference[code]);
            continue;
        }
        const EncodedTranslation encoded = EncodeTranslation(table, found->second->translation);
        for (uint16_t unit : encoded.units)
            CountUnit(unit, uses);
        if (encoded.units.size() < static_cast<size_t>(line.length))
            uses[table.SpaceCode()] += line.length - static_cast<int32_t>(encoded.units.size());
    }
    return uses;
}

std::vector<int32_t> LinesNotTranslated(const std::vector<ScriptLine>& lines,
                                        const std::vector<TranslationEntry>& entries)
{
    const std::map<int32_t, const TranslationEntry*> translated = TranslatedLines(entries);
    std::vector<int32_t> left;
    for (const ScriptLine& line : lines)
        if (translated.count(line.offset) == 0)
            left.push_back(line.offset);
    return left;
}

std::vector<uint16_t> SpareCodes(const CodeUses& uses, const TextTable& table)
{
    std::vector<uint16_t> spare;
    for (uint16_t code = 0; code < CharTableSize; ++code)
        if (uses[code] == 0 && code != table.SpaceCode())
            spare.push_back(code);
    return spare;
}

TextTable WithoutCodes(const TextTable& table, const std::vector<uint16_t>& codes)
{
    TextTable kept;
    for (uint16_t code = 0; code < CharTableSize; ++code)
        if (const std::string* text = table.TextOf(code))
            if (std::find(codes.begin(), codes.end(), code) == codes.end())
                kept.Add(code, *text);
    return kept;
}

std::vector<std::string> MissingLetters(const std::vector<PlanItem>& items, const TextTable& table)
{
    std::map<std::string, int32_t> needed; // letter -> items needing it
    for (const PlanItem& item : items) {
        const std::string text = ToNfc(item.text);
        std::vector<std::string> letters;
        for (const TextProblem& fault : EncodeTranslation(table, text).faults) {
            std::string letter = LetterAtColumn(text, fault.column);
            if (!letter.empty() && std::find(letters.begin(), letters.end(), letter) == letters.end())
                letters.push_back(std::move(letter));
        }
        for (const std::string& letter : letters)
            ++needed[letter];
    }
    std::vector<std::pair<std::string, int32_t>> ordered(needed.begin(), needed.end());
    // Most needed first; std::map gave byte order, which the stable sort keeps for ties.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> letters;
    for (auto& [letter, count] : ordered)
        letters.push_back(std::move(letter));
    return letters;
}

size_t CountOverlong(const std::vector<PlanItem>& items, const TextTable& table)
{
    size_t count = 0;
    for (const PlanItem& item : items)
        count += EncodeTranslation(table, item.text).OverBy(item.length) > 0;
    return count;
}

std::vector<std::string> ChooseGroups(const std::vector<PlanItem>& given, const TextTable& table,
                                      const std::vector<uint16_t>& freeCodes, size_t longest)
{
    std::vector<ItemState> items;
    items.reserve(given.size());
    for (const PlanItem& item : given) {
        std::string text = ToNfc(item.text);
        const int32_t over = EncodeTranslation(table, text).OverBy(item.length);
        std::vector<std::string> characters = Characters(text);
        items.push_back({std::move(text), std::move(characters), item.length, over});
    }

    std::vector<std::string> chosen;
    TextTable current = table;
    while (chosen.size() < freeCodes.size()) {
        std::vector<Candidate> candidates = CollectCandidates(items, current, longest);
        // The most promising first, so that the exact gains of the rest need
        // not be worked out once their bound is below the best found.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.bound < b.bound || b.bound < a.bound)
                return b.bound < a.bound;
            return BeforeOnTie(a, b);
        });
        const Candidate* best = nullptr;
        Gain bestGain;
        const uint16_t code = freeCodes[chosen.size()];
        for (const Candidate& candidate : candidates) {
            if (best != nullptr && candidate.bound < bestGain)
                break;
            TextTable with = current;
            with.Add(code, candidate.text);
            const Gain gain = GainOf(candidate, items, with);
            if (!gain.Helps())
                continue;
            if (best == nullptr || bestGain < gain || (!(gain < bestGain) && BeforeOnTie(candidate, *best))) {
                best = &candidate;
                bestGain = gain;
            }
        }
        if (best == nullptr)
            break;
        current.Add(code, best->text);
        for (const auto& [index, times] : best->items)
            items[index].over = EncodeTranslation(current, items[index].text).OverBy(items[index].length);
        chosen.push_back(best->text);
    }

    // A group that only helped on the way to fits the later ones made anyway
    // costs a code for nothing.
    const size_t overlong = CountOverlong(given, WithGroups(table, chosen, freeCodes));
    for (size_t i = chosen.size(); i-- > 0;) {
        std::vector<std::string> without = chosen;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        if (CountOverlong(given, WithGroups(table, without, freeCodes)) <= overlong)
            chosen = std::move(without);
    }
    return chosen;
}

CodePlan PlanCodes(const std::vector<PlanItem>& items, const TextTable& kept, const std::vector<uint16_t>& codes,
                   size_t longest)
{
    CodePlan plan;
    plan.table = kept;
    std::vector<std::string> letters = MissingLetters(items, kept);
    const size_t given = std::min(letters.size(), codes.size());
    for (size_t i = 0; i < given; ++i) {
        plan.table.Add(codes[i], letters[i]);
        plan.codes.push_back({codes[i], letters[i], true});
    }
    plan.lettersLeft.assign(letters.begin() + static_cast<std::ptrdiff_t>(given), letters.end());
    const std::vector<uint16_t> freeCodes(codes.begin() + static_cast<std::ptrdiff_t>(given), codes.end());
    // A message that can move takes its overflow elsewhere; the codes go to
    // the lines that must fit where they are.
    std::vector<PlanItem> fixed;
    for (const PlanItem& item : items)
        if (!item.movable)
            fixed.push_back(item);
    const std::vector<std::string> groups = ChooseGroups(fixed, plan.table, freeCodes, longest);
    for (size_t i = 0; i < groups.size(); ++i) {
        plan.table.Add(freeCodes[i], groups[i]);
        plan.codes.push_back({freeCodes[i], groups[i], false});
    }
    return plan;
}
