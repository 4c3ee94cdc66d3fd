// Every string that the string editor's Search, then Find Next again and
// again, shows for one search text, in that order.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <vector>

// Search starts at offset 0; each Find Next goes on from the control unit
// that ends the string found last, until no match is left.
std::vector<ScriptStringExtent> FindEveryString(const RomImage& image, const SearchPattern& pattern);

// Whether `choices` (at least one position) matches somewhere in `units`:
// each unit one of its position's choices.
bool UnitsHold(const std::vector<uint16_t>& units, const UnitChoices& choices);

// FindEveryString for a search whose positions each match any of a set of
// units (a letter in either case, a unit of any value). The string shown
// runs from the character units before the match to the first control unit
// after it, so a match of character units shows what FindEveryString shows.
std::vector<ScriptStringExtent> FindEveryStringOf(const RomImage& image,
                                                  const UnitChoices& choices);
