// What a save of the working file that first looks at the file came to: the
// answer the string editor's SAVE FILE words (SaveWarning) and the window's
// document gives (win32/window_document.h).
#pragma once

enum class SaveResult {
    Saved,
    Failed,      // the file could not be written, or read to compare it: untouched
    FileChanged, // another program changed the file since it was read or last saved; nothing written
    FileGone,    // another program removed it since; nothing written
};
