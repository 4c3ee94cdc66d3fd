// Every string that holds a search whose positions may each match one of
// several units, in the order of the image: what the console's find shows.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <vector>

// Whether `choices` (at least one position) matches somewhere in `units`:
// each unit one of its position's choices.
bool UnitsHold(const std::vector<uint16_t>& units, const UnitChoices& choices);

// Every string, from offset 0, where a search whose positions each match any
// of a set of units (a letter in either case, a unit of any value) matches;
// the next match is looked for from the control unit that ends the string.
// The string shown runs from the character units before the match to the
// first control unit after it, so a match of character units shows what the
// string editor's Search, then Find Next again and again, shows.
std::vector<ScriptStringExtent> FindEveryStringOf(const RomImage& image,
                                                  const UnitChoices& choices);
