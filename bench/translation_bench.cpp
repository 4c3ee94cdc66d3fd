// The translation files at the size of a whole script (30,000 lines, more
// than any cartridge's script view reaches): writing and reading PO, CSV and XLIFF,
// beside one pass of gettext's msgcat, which parses and writes the same PO
// file, and the script text conversion of every line.
#include "rom/char_table.h"
#include "tools/demo/demo_script.h"
#include "translation/csv_file.h"
#include "translation/po_file.h"
#include "translation/script_text.h"
#include "translation/xliff_file.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int ScriptEntries = 30000;

// The demo script over and over, every other line translated, as an export
// of that many lines gives it.
const std::vector<TranslationEntry>& ScriptSizedEntries()
{
    static std::vector<TranslationEntry> entries;
    if (entries.empty()) {
        for (int i = 0; i < ScriptEntries; ++i) {
            const int line = i % DemoScriptLineCount;
            TranslationEntry entry;
            entry.offset = 0x94460 + i * 96;
            entry.page = i / 30;
            entry.line = i % 30;
            entry.reference = DemoLineTextUtf8(line);
            entry.maxLength = static_cast<int32_t>(DemoLineText(line).size());
            if (i % 2 == 0)
                entry.translation = DemoLineTranslationUtf8(line);
            entries.push_back(entry);
        }
    }
    return entries;
}

int64_t TotalBytes(const std::string& text, int64_t iterations)
{
    return iterations * static_cast<int64_t>(text.size());
}

// Writing the script's entries with `write`.
void WriteScript(benchmark::State& state, std::string (*write)(const std::vector<TranslationEntry>&))
{
    const std::vector<TranslationEntry>& entries = ScriptSizedEntries();
    size_t size = 0;
    for (auto _ : state) {
        const std::string text = write(entries);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// Reading back what `write` made of them with `read`.
void ReadScript(benchmark::State& state, std::string (*write)(const std::vector<TranslationEntry>&),
                TranslationFile (*read)(std::string_view))
{
    const std::string text = write(ScriptSizedEntries());
    for (auto _ : state) {
        const TranslationFile file = read(text);
        if (file.entries.size() != ScriptSizedEntries().size() || !file.problems.empty()) {
            state.SkipWithError("the file did not read back");
            return;
        }
    }
    state.SetBytesProcessed(TotalBytes(text, state.iterations()));
}

std::string Po(const std::vector<TranslationEntry>& entries) { return WritePo(entries); }
std::string Xliff(const std::vector<TranslationEntry>& entries) { return WriteXliff(entries); }

void WritePoScript(benchmark::State& state) { WriteScript(state, Po); }
BENCHMARK(WritePoScript)->Unit(benchmark::kMillisecond);
void ReadPoScript(benchmark::State& state) { ReadScript(state, Po, ReadPo); }
BENCHMARK(ReadPoScript)->Unit(benchmark::kMillisecond);
void WriteCsvScript(benchmark::State& state) { WriteScript(state, WriteCsv); }
BENCHMARK(WriteCsvScript)->Unit(benchmark::kMillisecond);
void ReadCsvScript(benchmark::State& state) { ReadScript(state, WriteCsv, ReadCsv); }
BENCHMARK(ReadCsvScript)->Unit(benchmark::kMillisecond);
void WriteXliffScript(benchmark::State& state) { WriteScript(state, Xliff); }
BENCHMARK(WriteXliffScript)->Unit(benchmark::kMillisecond);
void ReadXliffScript(benchmark::State& state) { ReadScript(state, Xliff, ReadXliff); }
BENCHMARK(ReadXliffScript)->Unit(benchmark::kMillisecond);

// Every translation back to units, as an import checks them.
void TextToUnitsScript(benchmark::State& state)
{
    const std::vector<TranslationEntry>& entries = ScriptSizedEntries();
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    for (auto _ : state)
        for (const TranslationEntry& entry : entries)
            if (!TextToUnits(entry.reference, &units, &problems)) {
                state.SkipWithError("a demo line did not read as units");
                return;
            }
}
BENCHMARK(TextToUnitsScript)->Unit(benchmark::kMillisecond);

// One msgcat pass over the same PO file: gettext's own parse and write, the
// measure an export and an import together are held to.
void MsgcatScript(benchmark::State& state)
{
    const std::string input = "kestovar-bench-script.po";
    const std::string output = "kestovar-bench-msgcat.po";
    std::ofstream(input, std::ios::binary) << WritePo(ScriptSizedEntries());
    const std::string command = "msgcat -o " + output + " " + input + " 2>/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("msgcat failed or is not installed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
}
BENCHMARK(MsgcatScript)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
