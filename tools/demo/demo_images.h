// The project's own demo cartridge images: sample script from the first page
// offset on, a font sheet drawn from a real bitmap font, seeded noise elsewhere.
#pragma once

#include "rom/rom_image.h"

#include <string>

// Fills both images; the same code always gives the same bytes.
// `reference` holds the original script, `working` a translation in progress.
void BuildDemoImages(RomImage& reference, RomImage& working);

// Writes "Kestovar.gba" and "Kestovar_Hack.gba" into `folder`, creating it
// if needed. Where either name is already taken nothing is written, unless
// `replaceExisting`. Each file is replaced whole or not at all. On failure
// returns false with a message naming the file in `error`.
bool WriteDemoImages(const std::string& folder, bool replaceExisting, std::string* error);
