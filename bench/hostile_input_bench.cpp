// What hostile files cost: a megabyte translation encoded against a table of
// long entries that all share their first letters, a 200 MB msgstr read and
// planned, a table file with a 20 KB entry, and a PNG whose image data goes
// on for 2 GiB after its pixels. Each is to cost well under a second; the
// peak memory of the process so far is shown beside the msgstr.
#include "png/png_codec.h"
#include "rom/byte_order.h"
#include "script/translation_import.h"
#include "translation/po_file.h"
#include "translation/script_text.h"
#include "translation/table_file.h"
#include "translation/translation_entry.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// 92 codes of up to 64 letters, each a run of 'a' (then a 'b' for the codes
// past 64): every position of a text of 'a's begins 64 of them, the worst an
// encoder that tries each entry in turn can meet.
const TextTable& LongEntryTable()
{
    static const TextTable table = [] {
        TextTable longEntries;
        longEntries.Add(0, " ");
        for (uint16_t code = 1; code <= 92; ++code)
            longEntries.Add(code, code <= 64 ? std::string(code, 'a') : std::string(code - 64, 'a') + "b");
        return longEntries;
    }();
    return table;
}

void EncodeMegabyteAgainstLongEntries(benchmark::State& state)
{
    std::string text(1 << 20, 'a');
    for (size_t i = 100; i < text.size(); i += 997)
        text[i] = 'b';
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    for (auto _ : state) {
        TextToUnits(LongEntryTable(), text, &units, &problems);
        benchmark::DoNotOptimize(units.data());
    }
    state.counters["codes"] = static_cast<double>(units.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(EncodeMegabyteAgainstLongEntries)->Unit(benchmark::kMillisecond);

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A PO file of one entry for a line of 40 units whose msgstr is 200 MB:
// read, then planned against images that hold the line.
void ImportTwoHundredMegabyteMsgstr(benchmark::State& state)
{
    auto image = std::make_unique<RomImage>();
    const int32_t offset = 0x94460;
    for (int32_t i = 0; i < 40; ++i)
        image->bytes[offset + 2 * i] = 53; // 'a'
    image->bytes[offset + 80] = 0xFF;
    image->bytes[offset + 81] = 0xFF;
    const std::vector<ScriptLine> lines = {{offset, 0, 0, 40}};
    const std::string reference = UnitsToText(LineUnits(*image, lines[0]));
    const std::string po = "msgctxt \"" + FormatOffset(offset) + "\"\nmsgid \"" + reference + "\"\nmsgstr \"" +
                           std::string(200u << 20, 'e') + "\"\n";
    for (auto _ : state) {
        const TranslationFile file = ReadPo(po);
        const ImportPlan plan = PlanImport(*image, *image, lines, file.entries);
        if (plan.problems.size() != 1 || plan.problems[0].fault != ImportFault::TooManyBytes) {
            state.SkipWithError("the msgstr was not refused as too long");
            return;
        }
        benchmark::DoNotOptimize(plan.problems.data());
    }
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["file_MB"] = static_cast<double>(po.size()) / (1 << 20);
}
BENCHMARK(ImportTwoHundredMegabyteMsgstr)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadTableWithTwentyKilobyteEntry(benchmark::State& state)
{
    std::string text = WriteTableFile();
    text += "# and one code drawn as a whole page\n";
    text.replace(text.find("5000="), 5 + 2, "5000=" + std::string(20000, 'x'));
    for (auto _ : state) {
        const TableFile file = ReadTableFile(text);
        if (!file.HasErrors()) {
            state.SkipWithError("the 20 KB entry was taken");
            return;
        }
        benchmark::DoNotOptimize(file.problems.data());
    }
}
BENCHMARK(ReadTableWithTwentyKilobyteEntry)->Unit(benchmark::kMicrosecond);

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value)
{
    AppendBE(out, value, 4);
}

void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Raw deflate of `data`, ended with a full flush so that blocks can follow.
std::vector<uint8_t> DeflateBlock(const std::vector<uint8_t>& data)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// A 256 x 128 grey picture (the font sheet's size) whose zlib stream goes on
// with 2 GiB of zeros after its rows: about 2 MiB of file.
std::vector<uint8_t> PngWithJunkAfterPixels()
{
    const uint32_t width = 256, height = 128;
    const std::vector<uint8_t> rows(height * (1 + width), 0);
    std::vector<uint8_t> stream = {0x78, 0xDA};
    const std::vector<uint8_t> head = DeflateBlock(rows);
    stream.insert(stream.end(), head.begin(), head.end());
    const std::vector<uint8_t> mebibyte = DeflateBlock(std::vector<uint8_t>(1 << 20, 0));
    for (int i = 0; i < 2048; ++i)
        stream.insert(stream.end(), mebibyte.begin(), mebibyte.end());
    stream.insert(stream.end(), {0x03, 0x00});
    // Adler-32 of zeros alone: A is 1, B grows by one a byte.
    const uint64_t total = rows.size() + (uint64_t{2048} << 20);
    AppendBigEndian32(stream, static_cast<uint32_t>((total % 65521) << 16 | 1));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    AppendBigEndian32(header, width);
    AppendBigEndian32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", stream);
    AppendChunk(png, "IEND", {});
    return png;
}

void DecodePngWithTwoGibibytesAfterPixels(benchmark::State& state)
{
    const std::vector<uint8_t> png = PngWithJunkAfterPixels();
    for (auto _ : state) {
        DecodedPng decoded;
        std::string error;
        if (DecodePng(png.data(), png.size(), &decoded, &error)) {
            state.SkipWithError("the PNG was taken");
            return;
        }
        benchmark::DoNotOptimize(error.data());
    }
    state.counters["file_MB"] = static_cast<double>(png.size()) / (1 << 20);
}
BENCHMARK(DecodePngWithTwoGibibytesAfterPixels)->Unit(benchmark::kMillisecond);

} // namespace
