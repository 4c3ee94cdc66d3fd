/*
 * Checks the state a view starts from, and that its flag alone picks the image to show.
 */
#include "view/view_state.h"

#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"

namespace {

using view_testing::ViewTest;

class ViewStateTest : public ViewTest {};

TEST_F(ViewStateTest, StartsOnPageZeroOfTheReference)
{
    ScriptViewState state = InitialViewState();
    EXPECT_EQ(state.pageIndex, 0);
    EXPECT_FALSE(state.showWorking);
    // The literal pins the offset itself; the next check ties it to the constant.
    EXPECT_EQ(state.PageTable[0], 0x94460);
    EXPECT_EQ(state.PageTable[0], FirstPageOffset);
    EXPECT_EQ(state.recordedThrough, 0);
    for (int32_t k = 1; k < PageTableSize; ++k)
        ASSERT_EQ(state.PageTable[k], 0) << "entry " << k;
}

TEST_F(ViewStateTest, ShownImageFollowsTheFlag)
{
    ScriptViewState state = InitialViewState();
    // Comparing addresses shows that the caller's own image comes back, not a copy.
    EXPECT_EQ(&ShownImage(state, reference_, working_), &reference_);
    state.showWorking = true;
    EXPECT_EQ(&ShownImage(state, reference_, working_), &working_);
}

}  // namespace
