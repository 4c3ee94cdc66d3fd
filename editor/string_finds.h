// Every string that the string editor's Search, then Find Next again and
// again, shows for one search text, in that order.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"

#include <vector>

// Search starts at offset 0; each Find Next goes on from the control unit
// that ends the string found last, until no match is left.
std::vector<ScriptStringExtent> FindEveryString(const RomImage& image, const SearchPattern& pattern);
