// A small cartridge made for the tests of pointers, messages, free space,
// relocation and the audit: a few messages reached through two pointer
// tables, a lone word, a word in the glyph sheet, a word straddling a line's
// text, a message no pointer names, and 1 KiB of 0xFF free space. Every
// other byte is 0xEE, a control unit that no scan mistakes for text or free
// space.
#pragma once

#include "rom/rom_image.h"
#include "script/messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CraftedCartridge {
    std::unique_ptr<RomImage> reference = std::make_unique<RomImage>();
    std::unique_ptr<RomImage> working = std::make_unique<RomImage>();
    EndUnits ends = {0xFFFF};

    // Line starts. Messages (each through a 0xFFFF): hello+world, yes,
    // cat+mrrrow, unnamed (no pointer), lonely (a lone word only), odd
    // (a word straddles the end of its text), far (named by that word only).
    int32_t hello, world, yes, cat, mrrrow, unnamed, lonely, odd, far;
    int32_t straddling; // the word that ends odd's text, naming far

    static constexpr int32_t TableA = 0x1000;   // hello, yes, cat
    static constexpr int32_t TableB = 0x2000;   // world (inside hello's message), yes, cat
    static constexpr int32_t LoneLonely = 0x3000; // lonely, nothing else names it
    static constexpr int32_t LoneHello = 0x3100;  // hello, which the tables name too
    static constexpr int32_t GlyphWord = 0x7210C0 + 0x100; // yes, from inside the glyph sheet
    static constexpr int32_t FreeStart = 0x700000;
    static constexpr int32_t FreeEnd = 0x700400;
};

// The cartridge, its working image a copy of the reference.
CraftedCartridge MakeCraftedCartridge();

// Writes the 32-bit little-endian `word` at `at`.
void PutWord(RomImage& image, int32_t at, uint32_t word);

// The units of `text` (codes of the game's table).
std::vector<uint16_t> TextUnits(const std::string& text);
