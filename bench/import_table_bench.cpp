// Import of every line of a full script (each line the view can reach holds
// text, and every entry brings a new translation to encode) through a table
// file of letter groups, beside the same import through the game's table:
// the fewest-codes encoding is to cost at most half again as much.
#include "script/translation_import.h"
#include "rom/rom_layout.h"
#include "tools/demo/demo_script.h"
#include "translation/script_text.h"
#include "translation/text_table.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both images of a full script and an entry with a new translation for each
// of its lines: another demo line's text, cut to the line's length, its
// accents made plain so that both tables have every character.
struct FullScript {
    std::unique_ptr<RomImage> reference = std::make_unique<RomImage>();
    std::unique_ptr<RomImage> working = std::make_unique<RomImage>();
    std::vector<ScriptLine> lines;
    std::vector<TranslationEntry> entries;

    FullScript()
    {
        std::memset(reference->bytes, 0xFF, RomImageSize);
        int32_t at = FirstPageOffset;
        for (int i = 0; at + 200 < RomImageSize && i < 30000; ++i) {
            for (unsigned char c : DemoLineText(i % DemoScriptLineCount)) {
                reference->bytes[at++] = TextToRomCode(c);
                reference->bytes[at++] = 0;
            }
            reference->bytes[at++] = 0x00;
            reference->bytes[at++] = 0xFF;
        }
        std::memcpy(working->bytes, reference->bytes, RomImageSize);
        lines = ScriptLines(*reference);
        for (size_t i = 0; i < lines.size(); ++i) {
            TranslationEntry entry;
            entry.offset = lines[i].offset;
            entry.reference = UnitsToText(LineUnits(*reference, lines[i]));
            std::string text = DemoLineText(static_cast<int>((i + 7) % DemoScriptLineCount));
            text.resize(std::min(text.size(), static_cast<size_t>(lines[i].length)));
            // Codes below 80 are ASCII letters and signs, the same in UTF-8.
            for (char& c : text)
                if (TextToRomCode(static_cast<uint8_t>(c)) >= 80) // letters both tables have
                    c = 'e';
            entry.translation = text;
            entry.fileLine = static_cast<int32_t>(i + 1);
            entries.push_back(std::move(entry));
        }
    }
};

const FullScript& Script()
{
    static const FullScript script;
    return script;
}

// The game's table with its 13 accented codes redrawn as English letter
// groups, as a translator short of room would draw them.
const TextTable& LetterGroupTable()
{
    static const TextTable table = [] {
        static const char* const Groups[] = {"the", "he", "th", "in", "er", "an", "re", "on",
                                             "en", "at", "nd", "ing", "ou"};
        TextTable groups;
        for (uint16_t code = 0; code < CharTableSize; ++code)
            groups.Add(code, code >= 80 ? Groups[code - 80] : *TextTable::Game().TextOf(code));
        return groups;
    }();
    return table;
}

void Import(benchmark::State& state, const TextTable& table)
{
    const FullScript& script = Script();
    for (auto _ : state) {
        const ImportPlan plan = PlanImport(*script.reference, *script.working, script.lines, script.entries, table);
        if (!plan.problems.empty() || plan.writes.size() + static_cast<size_t>(plan.stayed) != script.entries.size()) {
            state.SkipWithError(plan.problems.empty() ? "entries went missing" : "an entry has a problem");
            return;
        }
        benchmark::DoNotOptimize(plan.writes.data());
    }
    state.counters["lines"] = static_cast<double>(script.entries.size());
}

void ImportFullScriptGameTable(benchmark::State& state)
{
    Import(state, TextTable::Game());
}
BENCHMARK(ImportFullScriptGameTable)->Unit(benchmark::kMillisecond);

void ImportFullScriptLetterGroupTable(benchmark::State& state)
{
    Import(state, LetterGroupTable());
}
BENCHMARK(ImportFullScriptLetterGroupTable)->Unit(benchmark::kMillisecond);

} // namespace
