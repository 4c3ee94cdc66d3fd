#include "translation/script_text.h"

#include "translation/hex_text.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

int32_t UnitTokenAt(std::string_view text, size_t at)
{
    if (text.size() - at < 6 || text[at] != '<' || text[at + 5] != '>')
        return -1;
    uint32_t value = 0;
    return ParseHexDigits(text.substr(at + 1, 4), &value) ? static_cast<int32_t>(value) : -1;
}

std::string UnitToken(uint16_t unit)
{
    std::string token;
    AppendUnitToken(unit, token);
    return token;
}

void AppendUnitToken(uint16_t unit, std::string& out)
{
    out += '<';
    AppendHex(unit, 4, out);
    out += '>';
}

namespace {

std::string DescribeChar(char32_t codePoint)
{
    const std::string hex = CodePointName(codePoint);
    std::string shown;
    if (!IsControlCharacter(codePoint))
        AppendUtf8(codePoint, shown);
    return shown.empty() ? hex : "'" + shown + "' (" + hex + ")";
}

// A mark that NFC left on its own, shown by its code alone: printed by
// itself it would sit on the quote before it.
std::string DescribeCombiningMark(char32_t codePoint)
{
    return CodePointName(codePoint) + ", a combining mark, composes with nothing before it and has no table entry"
                              " (save the file as Unicode NFC, composed characters)";
}

// What an encoding costs from a position to the end of the text: first the
// characters that take no code, then the codes. Fewer faults always win, so
// a fault is chosen only where no entry can cover the character.
using Cost = uint64_t;
constexpr Cost OneCode = 1;
constexpr Cost OneFault = Cost(1) << 32 | 1;

enum class StepKind : uint8_t { Code, Fault };

// The step the shortest encoding takes at a byte of the text.
struct Step {
    uint32_t length; // bytes taken
    uint16_t unit;   // for a Code step
    StepKind kind;
};

} // namespace

std::string UnitsToText(const TextTable& table, const uint16_t* units, size_t count)
{
    std::string text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t unit = units[i];
        if (const std::string* entry = table.TextOf(unit)) {
            text += *entry;
        } else {
            AppendUnitToken(unit, text);
        }
    }
    return text;
}

std::string UnitsToText(const TextTable& table, const std::vector<uint16_t>& units)
{
    return UnitsToText(table, units.data(), units.size());
}

std::string UnitsToText(const uint16_t* units, size_t count)
{
    return UnitsToText(TextTable::Game(), units, count);
}

std::string UnitsToText(const std::vector<uint16_t>& units)
{
    return UnitsToText(TextTable::Game(), units.data(), units.size());
}

bool TextToUnits(const TextTable& table, std::string_view given, std::vector<uint16_t>* units,
                 std::vector<TextProblem>* problems)
{
    // Editors may save é as e and a combining accent; the table knows é.
    const std::string composed = ToNfc(given);
    const std::string_view text = composed;
    units->clear();
    problems->clear();
    const size_t size = text.size();
    // From the end: the cheapest encoding of every tail of the text, and the
    // step that begins it; of equally short encodings the longest step wins.
    // The buffers are kept from call to call: an import encodes every line.
    thread_local std::vector<Cost> cost;
    thread_local std::vector<Step> steps;
    cost.assign(size + 1, 0);
    steps.resize(size);
    for (size_t at = size; at-- > 0;) {
        const unsigned char first = static_cast<unsigned char>(text[at]);
        const int32_t token = first == '<' ? UnitTokenAt(text, at) : -1;
        if (token >= 0) {
            steps[at] = {6, static_cast<uint16_t>(token), StepKind::Code};
            cost[at] = cost[at + 6] + OneCode;
            continue;
        }
        char32_t codePoint = first;
        const int length = first < 0x80 ? 1 : DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            steps[at] = {1, 0, StepKind::Fault};
            cost[at] = cost[at + 1] + OneFault;
            continue;
        }
        Step best = {static_cast<uint32_t>(length), 0, StepKind::Fault};
        Cost bestCost = cost[at + static_cast<size_t>(length)] + OneFault;
        // Shortest first, so of equally cheap entries the longest wins; an
        // entry as cheap as a fault wins too.
        table.ForEachEntryAt(text, at, [&](uint16_t code, size_t taken) {
            const Cost through = cost[at + taken] + OneCode;
            if (through <= bestCost) {
                best = {static_cast<uint32_t>(taken), code, StepKind::Code};
                bestCost = through;
            }
        });
        steps[at] = best;
        cost[at] = bestCost;
    }

    int32_t column = 1;
    for (size_t at = 0; at < size;) {
        const Step& step = steps[at];
        const std::string_view taken = text.substr(at, step.length);
        if (step.kind == StepKind::Code) {
            units->push_back(step.unit);
            column += taken[0] == '<' ? 1 : static_cast<int32_t>(CharacterCount(taken));
        } else {
            char32_t codePoint = 0;
            const char* reason = "";
            if (DecodeUtf8At(text, at, &codePoint, &reason) == 0)
                problems->push_back({column, std::string("invalid UTF-8: ") + reason});
            else if (codePoint == '<')
                problems->push_back({column, "'<' starts no unit token <XXXX> (4 hex digits)"});
            else if (IsCombiningMark(codePoint))
                problems->push_back({column, DescribeCombiningMark(codePoint)});
            else
                problems->push_back({column, DescribeChar(codePoint) + " has no table entry", codePoint});
            ++column;
        }
        at += step.length;
    }
    return problems->empty();
}

bool TextToUnits(std::string_view text, std::vector<uint16_t>* units, std::vector<TextProblem>* problems)
{
    return TextToUnits(TextTable::Game(), text, units, problems);
}

size_t MostTextBytes(const TextTable& table, size_t units)
{
    constexpr size_t MostNfcShrink = 3;
    return units * table.LongestUnitBytes() * MostNfcShrink;
}

std::string_view WithoutTrailingSpaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}
