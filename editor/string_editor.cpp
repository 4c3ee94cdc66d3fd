#include "editor/string_editor.h"

#include "editor/modify_text.h"
#include "editor/string_replace.h"
#include "editor/table_editing.h"
#include "editor/windows1252.h"
#include "rom/char_table.h"
#include "platform/file_state.h"

#include <cstdio>

static_assert(FirstSpecialCode + SpecialCharacterCount == CharTableSize, "the lists end with the table");

// The find box is searched and extended as far as its first 79 characters.
static const size_t FindTextLimit = 79;
static_assert(FindTextLimit <= SearchPatternCapacity, "the whole find text is searched for");

EditorBoxes OpenedEditorBoxes()
{
    return EditorBoxes{"", "", "", "", false, false};
}

char SpecialCharacter(int index)
{
    return static_cast<char>(RomCodeToText(static_cast<uint8_t>(FirstSpecialCode + index)));
}

std::vector<std::string> SpecialCharacterList(const TextTable* table)
{
    std::vector<std::string> list;
    if (table != nullptr)
        list = LettersBeyondTheGame(*table);
    if (!list.empty())
        return list;
    for (int index = 0; index < SpecialCharacterCount; ++index) {
        const uint16_t code = static_cast<uint16_t>(FirstSpecialCode + index);
        list.push_back(*TextTable::Game().TextOf(code));
    }
    return list;
}

EditorWarning SaveWarning(SaveResult result)
{
    switch (result) {
    case SaveResult::Saved: return EditorWarning::None;
    case SaveResult::Failed: return EditorWarning::SaveFailed;
    case SaveResult::FileChanged: return EditorWarning::WorkingFileChanged;
    case SaveResult::FileGone: return EditorWarning::WorkingFileGone;
    }
    return EditorWarning::SaveFailed;
}

bool WarningAsksToOverwrite(EditorWarning warning)
{
    return warning == EditorWarning::WorkingFileChanged || warning == EditorWarning::WorkingFileGone;
}

// "Kestovar_Hack.gba was changed by another program since it was read. Overwrite it with this window's copy?"
static const char* ChangedFileQuestion(FileChange change, const char* question)
{
    static std::string text;
    text = std::string(WorkingFileName) + " " + FileChangeText(change) + ". " + question;
    return text.c_str();
}

const char* WarningText(EditorWarning warning)
{
    switch (warning) {
    case EditorWarning::WorkingFileChanged:
        return ChangedFileQuestion(FileChange::OtherContent, "Overwrite it with this window's copy?");
    case EditorWarning::WorkingFileGone:
        return ChangedFileQuestion(FileChange::Gone, "Save this window's copy in its place?");
    case EditorWarning::NotFound:
        return "Search String was not found";
    case EditorWarning::SaveFailed:
        return "Unable to save output file";
    case EditorWarning::TextRefused:
    case EditorWarning::None:
        break;
    }
    return "";
}

static std::string Formatted(const char* format, int32_t value)
{
    char number[16];
    std::snprintf(number, sizeof number, format, value);
    return number;
}

// One Search (from offset 0, enabling Find Next) or Find Next (from the end
// of the current string). A failed one leaves the current string and the
// modify box as they were but takes away the commands that act on the
// string: a new Search is needed.
static EditorOutcome RunSearch(EditorBoxes& boxes, EditorContext& context, int32_t start, bool enableFindNext)
{
    SearchPattern pattern;
    if (context.table == nullptr) {
        // A character Windows-1252 lacks has no pair either: searched for as a space.
        pattern = BuildSearchPattern(Utf8ToWindows1252(FirstCharacters(boxes.findText, FindTextLimit), ' ').c_str());
    } else {
        std::string refusal;
        if (!TableSearchPattern(*context.table, context.tableName, boxes.findText,
                                static_cast<int32_t>(FindTextLimit), &pattern, &refusal))
            return {0, EditorWarning::TextRefused, false, refusal};
    }
    int32_t match = FindPattern(context.working, start, pattern);
    if (match == NoMatch) {
        boxes.replaceEnabled = false;
        boxes.findNextEnabled = false;
        boxes.address = " ";
        boxes.length = " ";
        return {ReplaceEnabledChanged | FindNextEnabledChanged | AddressChanged | LengthChanged,
                EditorWarning::NotFound, false};
    }
    context.current = LocateEnclosingString(context.working, match);
    // The offset as "%x" (lowercase, no leading zeros), the length as "%d".
    boxes.address = Formatted("%x", context.current.offset);
    boxes.length = Formatted("%d", context.current.length);
    boxes.replaceEnabled = true;
    boxes.modifyText = context.table == nullptr ? Windows1252ToUtf8(BuildModifyText(context.working, context.current))
                                                : TableModifyText(context.working, context.current, *context.table);
    unsigned changed = AddressChanged | LengthChanged | ReplaceEnabledChanged | ModifyTextChanged;
    if (enableFindNext) {
        boxes.findNextEnabled = true;
        changed |= FindNextEnabledChanged;
    }
    return {changed, EditorWarning::None, false};
}

// Appends the chosen character (or nothing) to the end of the box's first
// `limit` characters. The box is set again even when nothing was chosen.
// Through a table the whole box is kept: its text is cut nowhere but where
// Search takes its codes, and Replace String refuses a text too long.
static void AppendSpecialCharacter(std::string& box, size_t limit, int listChoice, const EditorContext& context)
{
    if (context.table == nullptr)
        box = FirstCharacters(box, limit);
    const std::vector<std::string> list = SpecialCharacterList(context.table);
    if (listChoice >= 0 && static_cast<size_t>(listChoice) < list.size())
        box += list[static_cast<size_t>(listChoice)];
}

// Replace String: a character without a code is refused by either table, so
// that no letter is written as another; through a table file the text is
// also written whole or not at all.
static EditorOutcome RunReplace(const EditorBoxes& boxes, EditorContext& context)
{
    std::string refusal;
    if (context.table == nullptr) {
        const std::string unpaired = CharactersWithoutCode(boxes.modifyText);
        if (!unpaired.empty())
            return {0, EditorWarning::TextRefused, false, "Nothing was written:\n" + unpaired};
        ReplaceStringText(context.working, context.current, Utf8ToWindows1252(boxes.modifyText, EndMarker).c_str());
        return {0, EditorWarning::None, false};
    }
    if (!ReplaceStringThroughTable(context.working, context.current, *context.table, context.tableName,
                                   boxes.modifyText, &refusal))
        return {0, EditorWarning::TextRefused, false, refusal};
    return {0, EditorWarning::None, false};
}

EditorOutcome RunEditorCommand(EditorBoxes& boxes, EditorCommand command, int listChoice, EditorContext& context)
{
    const EditorOutcome nothing = {0, EditorWarning::None, false};
    switch (command) {
    case EditorCommand::Ok:
        return nothing;
    case EditorCommand::Cancel:
        return {0, EditorWarning::None, true};
    case EditorCommand::FindAppend:
        AppendSpecialCharacter(boxes.findText, FindTextLimit, listChoice, context);
        return {FindTextChanged, EditorWarning::None, false};
    case EditorCommand::ModifyAppend:
        // Whole, so that the EndMarker after a string of MaxEditedLength characters stays.
        AppendSpecialCharacter(boxes.modifyText, MaxModifyTextLength, listChoice, context);
        return {ModifyTextChanged, EditorWarning::None, false};
    case EditorCommand::Search:
        return RunSearch(boxes, context, 0, true);
    case EditorCommand::FindNext:
        return RunSearch(boxes, context, context.current.offset + 2 * context.current.length, false);
    case EditorCommand::Replace:
        return RunReplace(boxes, context);
    case EditorCommand::Save:
        return {0, SaveWarning(context.saveUnlessChanged()), false};
    case EditorCommand::SaveOverChanges:
        return {0, context.saveWorking() ? EditorWarning::None : EditorWarning::SaveFailed, false};
    }
    return nothing;
}
