// The string editor as a model of its dialog: the texts of its four boxes,
// which of its two string buttons are enabled, and what each of the dialog's
// commands does to them, to the working image and to the current string. The
// dialog procedure reads its boxes into the model, runs the command and
// writes back what the command changed.
#pragma once

#include "editor/save_result.h"
#include "editor/string_search.h"
#include "rom/rom_image.h"
#include "translation/text_table.h"

#include <string>
#include <vector>

// What the dialog shows, its texts in UTF-8 whatever the table: the game's
// table pairs its codes with Windows-1252 characters, which the commands
// convert to and from explicitly, so the boxes show them on every code page.
struct EditorBoxes {
    std::string findText;   // the box of the text to find
    std::string modifyText; // the box of the string's new text
    std::string address;    // the found string's offset, in hexadecimal
    std::string length;     // its number of characters
    bool replaceEnabled;    // Replace String
    bool findNextEnabled;   // Find Next
};

// The boxes of a dialog just opened: all empty, both string buttons disabled.
EditorBoxes OpenedEditorBoxes();

enum class EditorCommand {
    Ok,           // does nothing; the dialog stays open
    Cancel,       // closes the dialog
    FindAppend,   // "<--" beside the find box
    Search,       // from offset 0
    ModifyAppend, // "<--" beside the modify box
    Replace,      // Replace String
    Save,         // SAVE FILE
    FindNext,     // from the end of the current string
    SaveOverChanges, // SAVE FILE once the user agreed to overwrite another program's change
};

// The parts of EditorBoxes a command set, so that the dialog writes exactly
// those to its controls.
enum EditorBoxFlag : unsigned {
    FindTextChanged = 1u << 0,
    ModifyTextChanged = 1u << 1,
    AddressChanged = 1u << 2,
    LengthChanged = 1u << 3,
    ReplaceEnabledChanged = 1u << 4,
    FindNextEnabledChanged = 1u << 5,
};

enum class EditorWarning {
    None,
    NotFound,   // a Search or Find Next found nothing
    SaveFailed, // SAVE FILE left the earlier file as it was
    // Questions: another program changed the working file since it was read
    // or last saved, and SAVE FILE wrote nothing. On Yes the dialog runs
    // SaveOverChanges.
    WorkingFileChanged,
    WorkingFileGone,
    // Replace String was given a text with a character the table has no
    // code for (through a table file also one longer than the string, or a
    // Search such a text) and did nothing; EditorOutcome::refusal says why.
    // The game's table searches for such a character as a space.
    TextRefused,
};

// What SAVE FILE shows after a save came to `result`.
EditorWarning SaveWarning(SaveResult result);

// Whether the warning asks Yes or No (No the default) rather than informs.
bool WarningAsksToOverwrite(EditorWarning warning);

struct EditorOutcome {
    unsigned changed;      // EditorBoxFlag values
    EditorWarning warning; // shown before the changed boxes are written
    bool closes;           // the dialog ends
    std::string refusal = {}; // the text of a TextRefused warning
};

// What the commands act on besides the boxes.
struct EditorContext {
    RomImage& working;           // searched, and overwritten by Replace String
    ScriptStringExtent& current; // the string last found; outlives the dialog
    SaveResult (*saveUnlessChanged)(); // SAVE FILE: saves unless another program changed the file
    bool (*saveWorking)();             // SaveOverChanges: whether the working file now holds the image
    // The working image's table file, or null for the game's table. With one,
    // the text goes through it as the console tool reads and writes the
    // working image (editor/table_editing.h).
    const TextTable* table = nullptr;
    const char* tableName = ""; // its file, as refusals name it
};

// Both lists offer the characters of the codes 80 to 92, in code order,
// because a keyboard may have no key for them.
constexpr int FirstSpecialCode = 80;
constexpr int SpecialCharacterCount = 13;

// The character of list item `index`, 0 to SpecialCharacterCount - 1, as
// its Windows-1252 byte.
char SpecialCharacter(int index);

// The items of both lists, as box texts: without a table, the characters of
// the codes 80 to 92; with one, the letters it adds to the game's table
// (those a keyboard is least likely to have), or the game's 13 when it adds
// none.
std::vector<std::string> SpecialCharacterList(const TextTable* table);

// Runs one command on the boxes as the controls hold them. `listChoice` is
// the item chosen in the list beside the box an append command extends (an
// index of SpecialCharacterList(context.table)), or -1 when none is chosen.
EditorOutcome RunEditorCommand(EditorBoxes& boxes, EditorCommand command, int listChoice, EditorContext& context);

// The text and caption of a warning's message box. A question names the
// working file and says what became of it. TextRefused's text is the
// outcome's refusal.
const char* WarningText(EditorWarning warning);
constexpr char WarningCaption[] = "Error";
