// How the glyph of a planned code is made from the glyphs the font has: a
// letter group from its letters, a letter the game lacks from its base letter
// and an accent another letter of the table carries (á from a and é over e),
// ¿ and ¡ from ? and ! turned. The pixels are view/glyph_compose's.
#pragma once

#include "translation/text_table.h"
#include "view/glyph_compose.h"

#include <string>

// The recipe for `text`, a planned code's new text. `drawn` is the table of
// the glyphs as the font has them before any is redrawn (the working table:
// a mark may come from a glyph the plan then draws over, so a letter's
// glyph is made from the sheet as it was); `planned` is the table with the
// plan's entries, whose letters a group is made of (a planned letter's glyph
// is made first). Blank where the font has nothing to make it from.
GlyphRecipe GlyphRecipeFor(const std::string& text, const TextTable& drawn, const TextTable& planned);
