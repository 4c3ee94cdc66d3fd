#include "view/view_keys.h"

#include "tests/unit/support/view_test_support.h"
#include "view/page_layout.h"

#include <cstring>

namespace {

using view_testing::FillControlUnits;
using view_testing::ManyLines;
using view_testing::PutScript;
using view_testing::SameView;
using view_testing::ViewTest;

class ViewKeysTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        offsets_ = PutScript(reference_, ManyLines(200));
    }

    // The view after painting it and pressing `key`, as the window does.
    KeyEffect PaintThenPress(ScriptViewState state, int key)
    {
        // The state is passed by value, so the recorded entries reach the caller only in the
        // returned effect. Recording must come before the key, since the painted page supplies the
        // start of the next one.
        RecordPageEntries(state, LayOutPage(state, reference_, working_, {0, 30, 0, 70}).entries);
        return ApplyViewKey(state, reference_, key);
    }

    std::vector<int32_t> offsets_;
};

TEST_F(ViewKeysTest, ArrowKeys)
{
    struct {
        const char* name;
        int key;
        int32_t page;
        bool working;
        int32_t expectedPage;
        bool expectedWorking;
        KeyFollowUp followUp;
    } cases[] = {
        {"Up on page 0", ArrowUpKey, 0, false, 0, false, KeyFollowUp::Repaint},
        {"Up", ArrowUpKey, 2, true, 1, true, KeyFollowUp::Repaint},
        {"Down", ArrowDownKey, 0, false, 1, false, KeyFollowUp::Repaint},
        {"Down in the working view", ArrowDownKey, 1, true, 2, true, KeyFollowUp::Repaint},
        {"Right to the working image", ArrowRightKey, 1, false, 1, true, KeyFollowUp::Repaint},
        {"Right back to the reference", ArrowRightKey, 1, true, 1, false, KeyFollowUp::Repaint},
        {"Left", ArrowLeftKey, 2, true, 2, true, KeyFollowUp::OpenEditor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptViewState state = InitialViewState();
        // Walks to the page with real Downs instead of setting pageIndex, so that the table holds
        // the starts of the pages passed, as it would in use.
        for (int page = 0; page < c.page; ++page)
            state = PaintThenPress(state, ArrowDownKey).state;
        state.showWorking = c.working;
        KeyEffect effect = ApplyViewKey(state, reference_, c.key);
        EXPECT_EQ(effect.state.pageIndex, c.expectedPage);
        EXPECT_EQ(effect.state.showWorking, c.expectedWorking);
        EXPECT_EQ(effect.followUp, c.followUp);
    }
}

// Keys of the main window that are not arrows, by their virtual-key codes;
// Home and Select lie either side of the four arrow codes.
const struct {
    const char* name;
    int key;
} OtherKeys[] = {
    {"A", 'A'}, {"Q", 'Q'}, {"Z", 'Z'}, {"0", '0'}, {"7", '7'}, {"9", '9'}, {"Space", 0x20},
    {"Return", 0x0D}, {"Page Up", 0x21}, {"Page Down", 0x22}, {"End", 0x23}, {"Home", 0x24},
    {"Select", 0x29}, {"Shift", 0x10}, {"Control", 0x11}, {"Escape", 0x1B}, {"Tab", 0x09},
};

TEST_F(ViewKeysTest, KeysOtherThanArrowsDoNothing)
{
    // Page 1 of the working view differs from the initial state in both fields, so a key that
    // reset either one would show.
    ScriptViewState state = PaintThenPress(InitialViewState(), ArrowDownKey).state;
    state.showWorking = true;
    for (const auto& other : OtherKeys) {
        SCOPED_TRACE(other.name);
        KeyEffect effect = ApplyViewKey(state, reference_, other.key);
        EXPECT_EQ(effect.followUp, KeyFollowUp::Nothing);
        EXPECT_TRUE(SameView(effect.state, state));
    }
}

TEST_F(ViewKeysTest, RightAndLeftLeaveThePagesAlone)
{
    ScriptViewState state = PaintThenPress(InitialViewState(), ArrowDownKey).state;
    for (int key : {ArrowRightKey, ArrowLeftKey}) {
        SCOPED_TRACE(key);
        KeyEffect effect = ApplyViewKey(state, reference_, key);
        EXPECT_EQ(effect.state.pageIndex, state.pageIndex);
        // Switching images or opening the editor must not drop or add page starts, as both images
        // are paged by the same table.
        EXPECT_EQ(effect.state.recordedThrough, state.recordedThrough);
        EXPECT_EQ(std::memcmp(effect.state.PageTable, state.PageTable, sizeof state.PageTable), 0);
    }
}

TEST_F(ViewKeysTest, DownBeforeARepaintRecordsThePageStartsItPasses)
{
    // Down three times with no paint in between ends where three Downs with
    // a paint after each end, with the same table.
    ScriptViewState unpainted = InitialViewState();
    // This one lays out pages 0, 1 and 2 before its Downs, so its entries come from painting; the
    // other has only what Down works out.
    ScriptViewState painted = InitialViewState();
    for (int i = 0; i < 3; ++i) {
        unpainted = ApplyViewKey(unpainted, reference_, ArrowDownKey).state;
        painted = PaintThenPress(painted, ArrowDownKey).state;
    }
    EXPECT_EQ(unpainted.pageIndex, 3);
    EXPECT_EQ(painted.pageIndex, 3);
    EXPECT_EQ(unpainted.PageTable[3], offsets_[87]);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ(unpainted.PageTable[k], painted.PageTable[k]) << "entry " << k;
    EXPECT_EQ(unpainted.recordedThrough, 3);
}

TEST_F(ViewKeysTest, DownStopsAtTheLastPageOfTheTable)
{
    // 999 pages of script: Down goes no further than page 998 and still repaints.
    ZeroImages();
    // The last line, 29000, is where page 1000 would start, so the script goes on past page 999
    // and only the table's limit can stop Down.
    offsets_ = PutScript(reference_, ManyLines(29 * 1000 + 1));
    ScriptViewState state = InitialViewState();
    // One Down per page from page 0, so LastPageIndex presses end on the last page itself.
    for (int i = 0; i < LastPageIndex; ++i)
        state = ApplyViewKey(state, reference_, ArrowDownKey).state;
    ASSERT_EQ(state.pageIndex, 998);
    EXPECT_EQ(state.PageTable[998], offsets_[29 * 998]);

    KeyEffect effect = ApplyViewKey(state, reference_, ArrowDownKey);
    EXPECT_EQ(effect.state.pageIndex, 998);
    EXPECT_EQ(effect.followUp, KeyFollowUp::Repaint);
    EXPECT_TRUE(SameView(effect.state, state));

    // Painting page 998 records the last entry, 999, and nothing beyond.
    RecordPageEntries(state, LayOutPage(state, reference_, working_, {0, 30, 0, 70}).entries);
    EXPECT_EQ(state.PageTable[999], offsets_[29 * 999]);
    EXPECT_EQ(state.recordedThrough, 999);
}

TEST_F(ViewKeysTest, DownStopsBeforeAPageAtTheImageEnd)
{
    struct {
        const char* name;
        // With at least one line the last page is (lines - 1) / 29, rounded down: 58 lines give 57
        // / 29 = 1 and 59 give 58 / 29 = 2.
        int lines;         // script lines before control units to the end
        int32_t lastPage;  // the last page Down reaches
    } cases[] = {
        {"zero image", 0, 0},
        {"one page and one line", 30, 1},
        {"exactly one page", 29, 0},
        {"exactly two pages", 58, 1},
        {"two pages and one line", 59, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroImages();
        // The zero image has no lines, and back() on an empty vector is undefined.
        if (c.lines > 0) {
            std::vector<int32_t> offsets = PutScript(reference_, ManyLines(c.lines));
            // The last line takes 4 bytes, one character unit and the control unit ending it. From
            // there on nothing but control units may remain, or Down would find another page to
            // show.
            FillControlUnits(reference_, offsets.back() + 4, RomImageSize);
        }
        ScriptViewState state = InitialViewState();
        // Five presses are more than any case has pages, so the later ones show that Down stays
        // put and still asks for a repaint.
        for (int i = 0; i < 5; ++i) {
            KeyEffect effect = ApplyViewKey(state, reference_, ArrowDownKey);
            EXPECT_EQ(effect.followUp, KeyFollowUp::Repaint);
            state = effect.state;
        }
        EXPECT_EQ(state.pageIndex, c.lastPage);
    }
}

}  // namespace
