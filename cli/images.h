// The two images a command works on: loaded by name, and the working one
// saved as the window saves it.
#pragma once

#include "cli/command.h"
#include "cli/image_memory.h"
#include "platform/file_state.h"
#include "rom/rom_image.h"

#include <string>

// The image in `path`, or nullptr after a message naming the file and why it
// could not be read. A shorter file leaves zeros after its bytes. With
// `state`, what the file was as read, for a write that must not overwrite
// another program's change (WriteImageFileIfUnchanged).
ImageHandle LoadImage(const std::string& path, FileState* state = nullptr);

// Both images of `context`, reference first; false after the message of the
// first that could not be read. `workingState` and `referenceState` as for
// LoadImage.
bool LoadBothImages(const CommandContext& context, ImageHandle* reference, ImageHandle* working,
                    FileState* workingState = nullptr, FileState* referenceState = nullptr);

// Writes `image` over the working file `path`, as the program saves, unless
// another program changed the file since `read` (what LoadImage saw): then
// nothing is written. False after a message naming the file; `command`
// begins it ("import").
bool SaveWorkingFile(const std::string& command, const std::string& path, const RomImage& image, FileState& read);
