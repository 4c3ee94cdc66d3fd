/*
 * Covers the length limit for editing and the text shown for a string: whole with the end marker
 * 0xAC when it fits, cut and without the marker when it does not.
 */
#include "editor/modify_text.h"

#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"

#include <string>

namespace {

using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::PutUnit;

class ModifyTextTest : public ImagePairTest {};

TEST_F(ModifyTextTest, EditedLengthIsTheStringsLengthUpToTheLimit)
{
    EXPECT_EQ(EditedLength({0, 0}), 0);
    EXPECT_EQ(EditedLength({0, 7}), 7);
    EXPECT_EQ(EditedLength({0, MaxEditedLength}), MaxEditedLength);
    EXPECT_EQ(EditedLength({0, MaxEditedLength + 1}), MaxEditedLength);
}

TEST_F(ModifyTextTest, BuildModifyTextShowsTheStringAndEndMarker)
{
    PutScriptString(working_, 0x200, "L'\xE9t\xE9 k");
    EXPECT_EQ(BuildModifyText(working_, {0x200, 7}), "L'\xE9t\xE9 k\xAC");

    // A string at the image end: its last unit is the image's last unit.
    int32_t tail = RomImageSize - 4;
    // Two units fill the image's last four bytes, leaving no room for a terminator, so the given
    // length has to end the read.
    PutUnit(working_, tail - 2, 0xFFFF);
    PutUnit(working_, tail, TextToRomCode('Z'));
    PutUnit(working_, tail + 2, TextToRomCode('y'));
    EXPECT_EQ(BuildModifyText(working_, {tail, 2}), "Zy\xAC");
}

TEST_F(ModifyTextTest, BuildModifyTextCutsStringsLongerThanTheEditedLength)
{
    // 'b' at every unit but the edited length's last (an 'e') and the one after (an 'x').
    const int32_t Offset = 0x1000;
    // The letters expose a cut that is off by one: one unit short ends in 'b', one too many ends
    // in 'x'.
    std::string longText(MaxEditedLength + 5, 'b');
    longText[MaxEditedLength - 1] = 'e';
    longText[MaxEditedLength] = 'x';
    PutScriptString(working_, Offset, longText);
    // The stored text is longer, yet the marker is expected: the length passed in decides, not
    // what follows in the image.
    EXPECT_EQ(BuildModifyText(working_, {Offset, MaxEditedLength}), longText.substr(0, MaxEditedLength) + "\xAC")
        << "a string of exactly the edited length is shown whole, with its end";

    EXPECT_EQ(BuildModifyText(working_, {Offset, MaxEditedLength + 5}), longText.substr(0, MaxEditedLength))
        << "a longer string is cut and shows no end marker";
}

}  // namespace
