// The project's own demo cartridge images: sample script from the first page
// offset on, a font sheet drawn from a real bitmap font, seeded noise elsewhere.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>
#include <string>

// The unit that ends each of the demo's messages; the demo's table file names it.
constexpr uint16_t DemoEndUnit = 0xFFFF;
// The demo's table file beside the images: the game's table and its end unit.
constexpr char DemoTableFileName[] = "Kestovar.tbl";

// Fills both images; the same code always gives the same bytes. Like a
// real cartridge, the script's messages are reached through pointer tables
// before it (some messages through two, some through none, one also through
// a lone word), a glyph nothing draws holds a word that reads as a pointer,
// and the last 260 KiB are 0xFF. At the start, under a cartridge header,
// a program of the project's own (tools/demo/cartridge): a text engine
// that shows the first table's messages, so that an emulator plays the image.
// `reference` holds the original script, `working` a translation in progress.
void BuildDemoImages(RomImage& reference, RomImage& working);

// The text of DemoTableFileName: the game's table, then /FFFF.
std::string DemoTableFile();

// Writes "Kestovar.gba", "Kestovar_Hack.gba" and "Kestovar.tbl" into `folder`, creating it
// if needed. Where either name is already taken nothing is written, unless
// `replaceExisting`. Each file is replaced whole or not at all. On failure
// returns false with a message naming the file in `error`.
bool WriteDemoImages(const std::string& folder, bool replaceExisting, std::string* error);
