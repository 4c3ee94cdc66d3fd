// The string editor model driven by arbitrary commands and box texts over a
// working image that holds the input's script: the commands a dialog could
// send, with its disabled buttons left alone. Each command keeps its rule:
// a Replace changes no byte outside the current string's low bytes, and the
// string stays a script string of the same extent; nothing else changes the
// image; a found string is a whole script string, shown as its offset and
// length, and Find Next only goes forward; an append adds at most the chosen
// character; a failed search keeps the current string; a refused Replace
// writes nothing.
#include "fuzz/fuzz_check.h"
#include "editor/modify_text.h"
#include "editor/string_editor.h"
#include "editor/windows1252.h"
#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "rom/script_scan.h"
#include "translation/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Where the input's script goes; the rest of the image is control units.
static const int32_t ScriptOffset = 0x1000;
static const int32_t MaxScriptBytes = 4096;
static const int MaxCommands = 12;

static RomImage Working;
// The image before the command, to tell what the command changed.
static RomImage Before;

static bool Save()
{
    return true;
}

static SaveResult SaveUnlessChanged()
{
    return SaveResult::Saved;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::memset(Working.bytes, 0xFF, RomImageSize);
    return 0;
}


static bool WholeScriptString(const RomImage& image, const ScriptStringExtent& string)
{
    if (string.offset < 0 || string.offset % 2 != 0 || string.length <= 0)
        return false;
    const int32_t end = string.offset + 2 * string.length;
    if (end > RomImageSize || (string.offset > 0 && IsCharUnit(image, string.offset - 2)))
        return false;
    for (int32_t at = string.offset; at < end; at += 2)
        if (!IsCharUnit(image, at))
            return false;
    return end == RomImageSize || !IsCharUnit(image, end);
}

// Image bytes that differ from Before only where Replace String may write:
// the low bytes of the first EditedLength(string) units.
static void CheckChangedOnlyWithin(const ScriptStringExtent& string, bool mayWrite)
{
    const int32_t from = mayWrite ? string.offset : 0;
    const int32_t to = mayWrite ? string.offset + 2 * EditedLength(string) : 0;
    for (int32_t at = ScriptOffset - 2; at < ScriptOffset + MaxScriptBytes + 2; ++at)
        if (Working.bytes[at] != Before.bytes[at])
            Require(at >= from && at < to && (at - from) % 2 == 0 && Working.bytes[at] < CharTableSize);
}

static void RunOne(EditorBoxes& boxes, EditorCommand command, int choice, ScriptStringExtent& current)
{
    std::memcpy(Before.bytes + ScriptOffset - 2, Working.bytes + ScriptOffset - 2, MaxScriptBytes + 4);
    const EditorBoxes old = boxes;
    const ScriptStringExtent oldCurrent = current;
    EditorContext context = {Working, current, SaveUnlessChanged, Save};
    EditorOutcome outcome = RunEditorCommand(boxes, command, choice, context);

    CheckChangedOnlyWithin(oldCurrent, command == EditorCommand::Replace);
    Require(outcome.closes == (command == EditorCommand::Cancel));
    const bool chosen = choice >= 0 && choice < SpecialCharacterCount;
    switch (command) {
    case EditorCommand::Search:
    case EditorCommand::FindNext:
        if (outcome.warning == EditorWarning::NotFound) {
            Require(current.offset == oldCurrent.offset && current.length == oldCurrent.length);
            Require(!boxes.replaceEnabled && !boxes.findNextEnabled && boxes.modifyText == old.modifyText);
            break;
        }
        Require(outcome.warning == EditorWarning::None && boxes.replaceEnabled && boxes.findNextEnabled);
        Require(WholeScriptString(Working, current));
        if (command == EditorCommand::FindNext)
            Require(current.offset > oldCurrent.offset);
        char number[16];
        std::snprintf(number, sizeof number, "%x", static_cast<unsigned>(current.offset));
        Require(boxes.address == number);
        std::snprintf(number, sizeof number, "%d", static_cast<int>(current.length));
        Require(boxes.length == number);
        Require(CharacterCount(boxes.modifyText) == static_cast<size_t>(EditedLength(current)) + 1);
        break;
    case EditorCommand::FindAppend:
        Require(boxes.findText == FirstCharacters(old.findText, 79) + (chosen ? SpecialCharacterList(nullptr)[choice] : ""));
        break;
    case EditorCommand::ModifyAppend:
        Require(boxes.modifyText == FirstCharacters(old.modifyText, MaxModifyTextLength) +
                                        (chosen ? SpecialCharacterList(nullptr)[choice] : ""));
        break;
    case EditorCommand::Replace:
        // A character the game's table lacks is refused, and nothing written.
        Require(outcome.warning == EditorWarning::None || outcome.warning == EditorWarning::TextRefused);
        if (outcome.warning == EditorWarning::TextRefused)
            CheckChangedOnlyWithin(oldCurrent, false);
        Require(WholeScriptString(Working, current));
        Require(current.offset == oldCurrent.offset && current.length == oldCurrent.length);
        break;
    default:
        break;
    }
    if (command != EditorCommand::Search && command != EditorCommand::FindNext && command != EditorCommand::Replace)
        Require(outcome.warning == EditorWarning::None);
}

// Input: two bytes of script length, the script, then commands of a byte
// (command and list choice), a byte of text length (255: the box as it is)
// and that many bytes of the text typed into the command's box first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    size_t at = 2;
    const size_t scriptBytes = std::min<size_t>(Load16LE(data) & ~1u, MaxScriptBytes);
    const size_t script = std::min(scriptBytes, size - at);
    std::memcpy(Working.bytes + ScriptOffset, data + at, script);
    at += script;

    EditorBoxes boxes = OpenedEditorBoxes();
    ScriptStringExtent current = {0, 0};
    for (int n = 0; n < MaxCommands && at + 2 <= size; ++n) {
        const EditorCommand command = static_cast<EditorCommand>(data[at] % 8);
        const int choice = data[at] / 8 - 1;
        size_t textLength = data[at + 1];
        at += 2;
        if (textLength != 255) {
            textLength = std::min(textLength, size - at);
            std::string text(reinterpret_cast<const char*>(data + at), textLength);
            at += textLength;
            bool find = command == EditorCommand::Search || command == EditorCommand::FindNext ||
                        command == EditorCommand::FindAppend;
            (find ? boxes.findText : boxes.modifyText) = text;
        }
        // A disabled button cannot be pressed.
        if ((command == EditorCommand::Replace && !boxes.replaceEnabled) ||
            (command == EditorCommand::FindNext && !boxes.findNextEnabled))
            continue;
        RunOne(boxes, command, choice, current);
    }

    std::memset(Working.bytes + ScriptOffset, 0xFF, MaxScriptBytes);
    return 0;
}
