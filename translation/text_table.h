// Which text each character code stands for: the game's own table, or the
// working image's table file, where a code may stand for a letter the game
// lacks or for several letters ("qu", "nte"). The script text functions take
// one, so the reference image keeps the game's table while the working image
// is read and written through its own.
#pragma once

#include "rom/char_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The most characters one table text may have: a code stands for a letter
// or a few ("qu", "nte"), never a sentence.
constexpr size_t MaxEntryCharacters = 64;

// The bytes of a <XXXX> token.
constexpr size_t UnitTokenBytes = 6;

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
    // nothing added, for a code past the table, an empty text, a text of
    // more than MaxEntryCharacters characters or a code that had a text.
    bool Add(uint16_t code, std::string text);

    // The text of `unit`, or nullptr when it is no code of the table.
    const std::string* TextOf(uint16_t unit) const
    {
        return unit < CharTableSize && !textOfCode_[unit].empty() ? &textOfCode_[unit] : nullptr;
    }

    // Calls `take(code, length)` for each entry whose text `text` holds at
    // byte `at`, shortest first: the work is the longest entry's length at
    // most, whatever the number of entries, so encoding is linear in the text.
    template <class Take>
    void ForEachEntryAt(std::string_view text, size_t at, Take take) const
    {
        uint32_t node = 0;
        for (size_t i = at; i < text.size(); ++i) {
            node = Child(node, static_cast<uint8_t>(text[i]));
            if (node == NoNode)
                return;
            if (nodes_[node].entry != NoEntry)
                take(entries_[nodes_[node].entry].code, i + 1 - at);
        }
    }

    // The entry encoding takes for `text` (in NFC), or nullptr when no code has it.
    const Entry* EntryOf(std::string_view text) const;

    // The code of the text " ", which pads a line; 0 (the game's space)
    // when the table has none (HasSpace).
    uint16_t SpaceCode() const { return spaceCode_; }
    bool HasSpace() const { return hasSpace_; }

    // The most bytes one unit's text takes: the longest entry, or a <XXXX>
    // token. A line of N units holds at most N times this many bytes of NFC text.
    size_t LongestUnitBytes() const { return longestUnitBytes_; }

    // Whether this is the game's own table.
    bool IsGame() const { return this == &Game(); }

private:
    static constexpr uint32_t NoNode = 0;    // the root is no one's child
    static constexpr uint32_t NoEntry = ~0u;

    // A trie of the entries' texts, a byte an edge; a node's children are
    // few (all of them together at most the entries), so a list does.
    struct Node {
        std::vector<std::pair<uint8_t, uint32_t>> children;
        uint32_t entry = NoEntry; // the entry whose text ends here
    };

    uint32_t Child(uint32_t node, uint8_t byte) const
    {
        for (const auto& [edge, child] : nodes_[node].children)
            if (edge == byte)
                return child;
        return NoNode;
    }

    std::array<std::string, CharTableSize> textOfCode_;
    std::vector<Entry> entries_;        // one per distinct text, in the order they came
    std::vector<Node> nodes_{Node{}};   // the root first
    uint16_t spaceCode_ = 0;
    bool hasSpace_ = false;
    size_t longestUnitBytes_ = UnitTokenBytes;
};
