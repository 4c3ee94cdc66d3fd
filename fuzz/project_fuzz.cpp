// The project file reader over arbitrary files: every problem names a line
// of the file, every setting is one of the known keys with a line of the
// file, the script's ranges are even, each ending after it starts, and a box
// is given whole, its cells and rows within bounds.
#include "script/project_file.h"
#include "fuzz/fuzz_check.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const ProjectFile file = ReadProjectFile(text);
    for (const FileProblem& problem : file.problems)
        Require(problem.line >= 1 && problem.line <= lines && !problem.message.empty());
    for (const ProjectSetting& setting : file.settings) {
        Require(setting.key != nullptr && setting.line >= 1 && setting.line <= lines);
        Require(setting.key->value == ProjectValue::Ranges || setting.key->value == ProjectValue::Box ||
                !setting.value.empty());
    }
    for (const ByteSpan& range : file.script)
        Require(range.start % 2 == 0 && range.end % 2 == 0 && range.start < range.end);
    Require(!file.hasScript || file.Find("script") != nullptr);
    const TextBox& box = file.box;
    Require((box.cells == 0 && box.rows == 0) || (box.Known() && box.cells <= MostBoxCells &&
                                                  box.rows <= MostBoxCells && file.Find("box") != nullptr));
    return 0;
}
