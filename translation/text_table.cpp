/*
 * Fills and queries a table that works in both directions: an array gives the text of a code, and
 * a trie over UTF-8 bytes leads from a text to its entry. Add updates both, and EntryOf follows
 * the trie. The game's table is built through Add as well, once, on first use.
 */
#include "translation/text_table.h"

#include "rom/windows1252.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <algorithm>

const TextTable& TextTable::Game()
{
    // One object for the whole program, because IsGame compares addresses; a copy would not count
    // as the game's table.
    static const TextTable game = [] {
        TextTable table;
        for (int code = 0; code < CharTableSize; ++code) {
            char32_t codePoint = 0;
            std::string text;
            // Every table character is a defined Windows-1252 byte.
            if (Windows1252ToUnicode(CharTable[code], &codePoint))
                AppendUtf8(codePoint, text);
            table.Add(static_cast<uint16_t>(code), std::move(text));
        }
        return table;
    }();
    return game;
}

bool TextTable::Add(uint16_t code, std::string given)
{
    // In NFC, as the texts encoded through it are: an entry saved decomposed
    // still matches.
    std::string text = ToNfc(given);
    if (code >= CharTableSize || text.empty() || CharacterCount(text) > MaxEntryCharacters ||
        !textOfCode_[code].empty())
        return false;
    // Set even when another code has the same text, so both codes can be read.
    textOfCode_[code] = text;
    uint32_t node = 0;
    for (char c : text) {
        const uint8_t byte = static_cast<uint8_t>(c);
        uint32_t child = Child(node, byte);
        if (child == NoNode) {
            child = static_cast<uint32_t>(nodes_.size());
            // Indexed afresh rather than through a kept reference, since `emplace_back` may move
            // the nodes. `child` is the index the new node is about to get.
            nodes_[node].children.push_back({byte, child});
            nodes_.emplace_back();
        }
        node = child;
    }
    // A text another code has keeps that code for encoding.
    if (nodes_[node].entry != NoEntry)
        return true;
    nodes_[node].entry = static_cast<uint32_t>(entries_.size());
    if (text == " ") {
        spaceCode_ = code;
        hasSpace_ = true;
    }
    longestUnitBytes_ = std::max(longestUnitBytes_, text.size());
    entries_.push_back({std::move(text), code});
    return true;
}

const TextTable::Entry* TextTable::EntryOf(std::string_view text) const
{
    if (text.empty())
        return nullptr;
    uint32_t node = 0;
    for (char c : text)
        if ((node = Child(node, static_cast<uint8_t>(c))) == NoNode)
            return nullptr;
    return nodes_[node].entry == NoEntry ? nullptr : &entries_[nodes_[node].entry];
}
