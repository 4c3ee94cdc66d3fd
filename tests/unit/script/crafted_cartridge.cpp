/*
 * Builds the image in layers: filler over every byte, a band of 0xFF, strings laid end to end from
 * FirstPageOffset, then pointer words at fixed offsets. Later writes replace earlier ones, so the
 * order matters. Each string's offset is recorded as it is written and feeds the pointer words,
 * and the working image is copied once the reference is complete.
 */
#include "tests/unit/script/crafted_cartridge.h"

#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "script/pointer_scan.h"
#include "tests/unit/support/test_support.h"

#include <cstring>

using testing_support::PutScriptString;
using testing_support::PutUnit;

// `at` is an offset into the image, while a pointer stored as `word` must already include
// CartridgeBase.
void PutWord(RomImage& image, int32_t at, uint32_t word)
{
    Store32LE(image.bytes + at, word);
}

std::vector<uint16_t> TextUnits(const std::string& text)
{
    std::vector<uint16_t> units;
    // Reading bytes as unsigned keeps those from 0x80 up from turning negative. No end unit is
    // added.
    for (unsigned char c : text)
        units.push_back(TextToRomCode(c));
    return units;
}

CraftedCartridge MakeCraftedCartridge()
{
    CraftedCartridge cart;
    RomImage& image = *cart.reference;
    std::memset(image.bytes, 0xEE, RomImageSize);
    std::memset(image.bytes + CraftedCartridge::FreeStart, 0xFF, CraftedCartridge::FreeEnd - CraftedCartridge::FreeStart);

    int32_t at = FirstPageOffset;
    cart.hello = at;
    // 0xFF00 ends the line but is not in `ends`, so World continues the same message.
    at = PutScriptString(image, at, "Hello", 0xFF00);
    cart.world = at;
    at = PutScriptString(image, at, "World", 0xFFFF);
    cart.yes = at;
    at = PutScriptString(image, at, "Yes", 0xFFFF);
    cart.cat = at;
    at = PutScriptString(image, at, "Cat:", 0xFF00);
    cart.mrrrow = at;
    at = PutScriptString(image, at, "Mrrrow.", 0xFFFF);
    cart.unnamed = at;
    at = PutScriptString(image, at, "Unnamed", 0xFFFF);
    cart.lonely = at;
    at = PutScriptString(image, at, "Lonely", 0xFFFF);

    // A line whose last character (H, code 0x20) is an aligned word's low
    // half, its control unit 0x080A the high half: the word reads
    // 0x080A0020, a pointer to 0xA0020 by its value.
    cart.odd = at;
    std::string odd = "Odd";
    // Each letter adds two bytes. From a multiple of four, "Odd" ends at +6 and one d brings it to
    // +8, where H opens an aligned word.
    while ((cart.odd + 2 * static_cast<int32_t>(odd.size())) % 4 != 0)
        odd += 'd';
    odd += 'H';
    cart.straddling = cart.odd + 2 * static_cast<int32_t>(odd.size()) - 2;
    at = PutScriptString(image, at, odd, 0x080A);
    PutUnit(image, at, 0xFFFF);
    // Has to equal the straddling word less CartridgeBase, so it changes with H's code or the
    // control unit.
    cart.far = 0xA0020;
    PutScriptString(image, cart.far, "Far", 0xFFFF);

    auto pointer = [](int32_t offset) { return CartridgeBase + static_cast<uint32_t>(offset); };
    const int32_t tableA[] = {cart.hello, cart.yes, cart.cat};
    const int32_t tableB[] = {cart.world, cart.yes, cart.cat};
    for (int i = 0; i < 3; ++i) {
        PutWord(image, CraftedCartridge::TableA + 4 * i, pointer(tableA[i]));
        PutWord(image, CraftedCartridge::TableB + 4 * i, pointer(tableB[i]));
    }
    PutWord(image, CraftedCartridge::LoneLonely, pointer(cart.lonely));
    PutWord(image, CraftedCartridge::LoneHello, pointer(cart.hello));
    PutWord(image, CraftedCartridge::GlyphWord, pointer(cart.yes));
    *cart.working = image;
    return cart;
}
