// Patch size and speed beside xdelta3, on the same image pairs in the same
// run: making a patch (files read, patch written, as the console tool does;
// xdelta3 -e -9 -S none) and applying it (xdelta3 -d). Each benchmark reports
// the patch's size as the counter patch_bytes.
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "tools/demo/edited_images.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Times making and applying BPS patches, and making IPS ones, against the xdelta3 program over one
// set of source and target files. The pairs are written to a folder the first time a path in it is
// asked for, and after that the benchmarks share them by name. Both sides go from files to files:
// the in-process codecs read and write inside the timed loop because xdelta3, run as a child
// process, does so too. Registration happens during static initialisation, one benchmark for each
// operation and pair.
extern char** environ;

namespace {

// The pairs: the demo images and the seeded edits of a noise image.
const char* const PairNames[] = {"demo", "scattered_strings", "long_run", "grown", "shrunk", "cut_short", "appended"};

// Opens at the end so that tellg gives the size for the buffer, then goes back to the start to
// read it in one call.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The stream closes on return, so the bytes are out before a child process or a later ReadAll
// opens the file. An older file of that name is replaced.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of this run holding NAME.source and NAME.target for every pair,
// removed at exit; or the folder KESTOVAR_PATCH_PAIRS names, kept for
// timing the whole commands (scripts/bench-patch.sh).
struct PairFiles {
    std::string folder;
    bool kept;
    // Takes the patches and outputs the benchmarks left there along with the pairs. A copy of this
    // object would delete the folder when it died, so there is to be one owner.
    ~PairFiles()
    {
        if (!kept)
            std::filesystem::remove_all(folder);
    }
};

const std::string& PairFolder()
{
    // A local static: the first call writes all the pairs, later calls only return the path.
    static const PairFiles files = [] {
        const char* keep = std::getenv("KESTOVAR_PATCH_PAIRS");
        // A writable array, since mkdtemp puts the real name over the X's in place.
        char pattern[] = "/tmp/kestovar-patch-bench-XXXXXX";
        // A folder named by the variable is used as it is and must already exist; nothing here
        // creates it.
        if (keep == nullptr && !mkdtemp(pattern)) {
            std::perror("mkdtemp");
            std::abort();
        }
        const std::string path = keep != nullptr ? keep : pattern;
        const std::vector<uint8_t> noise = MakeNoiseImage(7);
        const ImagePair demo = MakeDemoPair();
        WriteAll(path + "/demo.source", demo.source);
        WriteAll(path + "/demo.target", demo.target);
        // Fixed seeds, 1 for the first edit, 2 for the next, so each run asks for the same edits.
        uint32_t seed = 1;
        for (ImageEdit edit : AllImageEdits) {
            const ImagePair pair = MakeEditedPair(noise, edit, seed++);
            WriteAll(path + "/" + ImageEditName(edit) + ".source", pair.source);
            WriteAll(path + "/" + ImageEditName(edit) + ".target", pair.target);
        }
        // Built directly in the static, with no temporary whose destructor would remove the
        // folder.
        return PairFiles{path, keep != nullptr};
    }();
    return files.folder;
}

// PathOf("demo", ".source") is the folder followed by /demo.source.
std::string PathOf(const std::string& pair, const char* suffix)
{
    return PairFolder() + "/" + pair + suffix;
}

// Runs a program and waits for it to end; true only for a normal exit with status 0, so a child
// killed by a signal counts as failed. posix_spawn does not search PATH, so the first argument has
// to be a path to the program.
bool Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // These point into the strings of `arguments`, which must outlive the spawn.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_BpsCreate(benchmark::State& state, std::string pair)
{
    // Asked for before the loop, so that writing the pairs, if this is the first use, is not
    // timed.
    const std::string out = PathOf(pair, ".bps");
    for (auto _ : state) {
        const PatchResult patch = CreateBpsPatch(ReadAll(PathOf(pair, ".source")), ReadAll(PathOf(pair, ".target")));
        WriteAll(out, patch.output);
    }
    state.counters["patch_bytes"] = static_cast<double>(ReadAll(out).size());
}

void BM_IpsCreate(benchmark::State& state, std::string pair)
{
    const std::string out = PathOf(pair, ".ips");
    for (auto _ : state) {
        const PatchResult patch = CreateIpsPatch(ReadAll(PathOf(pair, ".source")), ReadAll(PathOf(pair, ".target")));
        WriteAll(out, patch.output);
    }
    state.counters["patch_bytes"] = static_cast<double>(ReadAll(out).size());
}

void BM_Xdelta3Create(benchmark::State& state, std::string pair)
{
    const std::string out = PathOf(pair, ".vcdiff");
    for (auto _ : state) {
        // -S none turns off secondary compression, and -f lets each iteration overwrite the patch
        // of the one before.
        if (!Run({XDELTA3_PROGRAM, "-e", "-9", "-S", "none", "-f", "-s", PathOf(pair, ".source"),
                  PathOf(pair, ".target"), out})) {
            state.SkipWithError("xdelta3 -e failed");
            return;
        }
    }
    state.counters["patch_bytes"] = static_cast<double>(ReadAll(out).size());
}

void BM_BpsApply(benchmark::State& state, std::string pair)
{
    const std::string patchPath = PathOf(pair, ".bps");
    // The patch is made here, untimed, so this benchmark also works when a filter leaves the
    // create benchmarks out.
    WriteAll(patchPath, CreateBpsPatch(ReadAll(PathOf(pair, ".source")), ReadAll(PathOf(pair, ".target"))).output);
    // A name of its own, so the pair's target stays as it was for the other benchmarks.
    const std::string out = PathOf(pair, ".bps-out");
    for (auto _ : state) {
        const PatchResult applied = ApplyBpsPatch(ReadAll(patchPath), ReadAll(PathOf(pair, ".source")));
        if (!applied.ok) {
            state.SkipWithError(applied.error.c_str());
            return;
        }
        WriteAll(out, applied.output);
    }
    state.counters["patch_bytes"] = static_cast<double>(ReadAll(patchPath).size());
}

void BM_Xdelta3Apply(benchmark::State& state, std::string pair)
{
    const std::string patchPath = PathOf(pair, ".vcdiff");
    if (!Run({XDELTA3_PROGRAM, "-e", "-9", "-S", "none", "-f", "-s", PathOf(pair, ".source"),
              PathOf(pair, ".target"), patchPath})) {
        state.SkipWithError("xdelta3 -e failed");
        return;
    }
    const std::string out = PathOf(pair, ".vcdiff-out");
    for (auto _ : state) {
        if (!Run({XDELTA3_PROGRAM, "-d", "-f", "-s", PathOf(pair, ".source"), patchPath, out})) {
            state.SkipWithError("xdelta3 -d failed");
            return;
        }
    }
    state.counters["patch_bytes"] = static_cast<double>(ReadAll(patchPath).size());
}

// Every benchmark over every pair, ours beside xdelta3's, in wall time (the
// xdelta3 runs are child processes).
const bool Registered = [] {
    // The pairs written at once, for a run that only wants them.
    if (std::getenv("KESTOVAR_PATCH_PAIRS") != nullptr)
        PairFolder();
    // Seven pairs by five operations give 35 benchmarks, named like BpsCreate/demo. The name also
    // goes in as the `pair` argument, so each entry of PairNames must match a file name PairFolder
    // writes.
    for (const char* pair : PairNames) {
        const std::string name = pair;
        benchmark::RegisterBenchmark(("BpsCreate/" + name).c_str(), BM_BpsCreate, name)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Xdelta3Create/" + name).c_str(), BM_Xdelta3Create, name)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("IpsCreate/" + name).c_str(), BM_IpsCreate, name)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BpsApply/" + name).c_str(), BM_BpsApply, name)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Xdelta3Apply/" + name).c_str(), BM_Xdelta3Apply, name)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
