// Which text each character code stands for: the game's own table, or the
// working image's table file, where a code may stand for a letter the game
// lacks or for several letters ("qu", "nte"). The script text functions take
// one, so the reference image keeps the game's table while the working image
// is read and written through its own.
#pragma once

#include "rom/char_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextTable {
public:
    // One code's text, as encoding tries it.
    struct Entry {
        std::string text;
        uint16_t code;
    };

    // The game's table: each code 0 to 92 its one Windows-1252 character.
    static const TextTable& Game();

    // An empty table: every unit reads as <XXXX>.
    TextTable() = default;

    // Gives `code` (below CharTableSize) the UTF-8 `text` (not empty, no '<'
    // or '>'), put in NFC. A code already given keeps its text; a text
    // already given to another code keeps that code for encoding. False, and
    // nothing added, for a code past the table, an empty text or a code that
    // had a text.
    bool Add(uint16_t code, std::string text);

    // The text of `unit`, or nullptr when it is no code of the table.
    const std::string* TextOf(uint16_t unit) const
    {
        return unit < CharTableSize && !textOfCode_[unit].empty() ? &textOfCode_[unit] : nullptr;
    }

    // The code whose text is the first byte `first` begins, longest text
    // first; encoding tries them in this order.
    const std::vector<Entry>& EntriesStartingWith(uint8_t first) const { return byFirstByte_[first]; }

    // The entry encoding takes for `text` (in NFC), or nullptr when no code has it.
    const Entry* EntryOf(std::string_view text) const;

    // The code of the text " ", which pads a line; 0 (the game's space)
    // when the table has none.
    uint16_t SpaceCode() const { return spaceCode_; }

    // Whether this is the game's own table.
    bool IsGame() const { return this == &Game(); }

private:
    std::array<std::string, CharTableSize> textOfCode_;
    std::array<std::vector<Entry>, 256> byFirstByte_;
    uint16_t spaceCode_ = 0;
};
