// The string editor's template as the resource script defines it: the
// dialog's frame and font, and its 20 controls in creation and tab order.
#include "platform/standin/standin.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These sets hold the style bits that rows of one kind share. The tests compare whole styles, so a
// bit changed here changes what is expected of each row built on it.
const DWORD Child = WS_CHILD | WS_VISIBLE;
const DWORD Button = Child | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD Edit = Child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
// CBS_SORT is left out on purpose: a sorted list would reorder its items, and an item's index
// would no longer follow the order in which it was added.
const DWORD List = Child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
// Labels take WS_GROUP instead of WS_TABSTOP, so the Tab key passes them by.
const DWORD Label = Child | SS_LEFT | WS_GROUP;

// Each row gives text, id, window class, style, then x, y, width and height in dialog units. Row
// order is part of the expectation: Find Next sits beside Search on screen but comes last here, so
// it is also last in tab order. Labels share the id -1 and are told apart by position alone.
const standin::ControlTemplate ExpectedControls[] = {
    {"OK", IDOK, "BUTTON", Child | WS_TABSTOP | BS_DEFPUSHBUTTON, 320, 7, 50, 14},
    {"Cancel", IDCANCEL, "BUTTON", Button, 320, 24, 50, 14},
    {"Key in String to locate in Kestovar ROM:", -1, "STATIC", Label, 15, 7, 167, 9},
    {"", IDC_FIND_TEXT, "EDIT", Edit, 15, 18, 177, 15},
    {"Enter Special character:", -1, "STATIC", Label, 201, 7, 105, 9},
    {"", IDC_FIND_SPECIAL, "COMBOBOX", List, 238, 17, 26, 132},
    {"<--", IDC_FIND_APPEND, "BUTTON", Button, 202, 17, 29, 11},
    {"Search", IDC_SEARCH, "BUTTON", Button, 17, 38, 53, 15},
    {"String to modify in Kestovar ROM:", -1, "STATIC", Label, 16, 65, 133, 9},
    {"", IDC_MODIFY_TEXT, "EDIT", Edit, 15, 76, 177, 15},
    {"", IDC_MODIFY_SPECIAL, "COMBOBOX", List, 238, 77, 26, 124},
    {"<--", IDC_MODIFY_APPEND, "BUTTON", Button, 202, 76, 29, 11},
    {"String Hex Address:", -1, "STATIC", Label, 15, 100, 76, 9},
    {"", IDC_ADDRESS, "EDIT", Edit | ES_READONLY, 15, 111, 56, 15},
    {"String Length:", -1, "STATIC", Label, 97, 100, 57, 9},
    {"", IDC_LENGTH, "EDIT", Edit | ES_READONLY, 98, 111, 56, 15},
    {"Enter Special character:", -1, "STATIC", Label, 201, 65, 100, 9},
    {"Replace String", IDC_REPLACE, "BUTTON", Button | WS_DISABLED, 167, 108, 60, 15},
    {"SAVE FILE", IDC_SAVE, "BUTTON", Button, 283, 106, 68, 22},
    {"Find Next", IDC_FIND_NEXT, "BUTTON", Button | WS_DISABLED, 83, 38, 46, 15},
};

TEST(StringEditorTemplate, DialogFrameAndFont)
{
    const standin::DialogTemplate* dialog = standin::FindDialogTemplate(IDD_STRING_EDITOR);
    // A fatal check, since the lines below dereference the pointer.
    ASSERT_NE(dialog, nullptr);
    // The plain number pins the value of IDD_STRING_EDITOR itself, which the lookup by that name
    // could not do.
    EXPECT_EQ(dialog->id, 101);
    EXPECT_EQ(dialog->caption, "Dialog");
    EXPECT_EQ(dialog->fontSize, 9);
    EXPECT_EQ(dialog->fontName, "Courier New");
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->width, 377);
    EXPECT_EQ(dialog->height, 142);
    // The whole style must match, so an extra bit fails as much as a missing one.
    EXPECT_EQ(dialog->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
}

TEST(StringEditorTemplate, ControlsInTemplateOrder)
{
    const standin::DialogTemplate* dialog = standin::FindDialogTemplate(IDD_STRING_EDITOR);
    ASSERT_NE(dialog, nullptr);
    const size_t expectedCount = sizeof ExpectedControls / sizeof ExpectedControls[0];
    ASSERT_EQ(expectedCount, 20u);
    // Equal counts are required before the loop, which indexes both lists with the same i; an
    // additional control in the template fails here too.
    ASSERT_EQ(dialog->controls.size(), expectedCount);
    for (size_t i = 0; i < expectedCount; ++i) {
        const standin::ControlTemplate& want = ExpectedControls[i];
        const standin::ControlTemplate& got = dialog->controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " (id " + std::to_string(want.id) + ")");
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.windowClass, want.windowClass);
        EXPECT_EQ(got.style, want.style) << std::hex << "got 0x" << got.style << ", want 0x" << want.style;
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
    }
}

TEST(StringEditorTemplate, LiveDialogHasTheTemplatesControls)
{
    // Reset at the start as well as at the end, because a failed ASSERT leaves the test before the
    // last line.
    standin::Reset();
    // The control styles of a dialog built from the template, which is what
    // the user meets: the lists unsorted, the two read-only boxes.
    HWND dialog = standin::CreateDialogForTest(NULL, IDD_STRING_EDITOR, NULL,
                                               [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog, nullptr);
    for (const standin::ControlTemplate& want : ExpectedControls) {
        // GetDlgItem cannot tell apart labels that share the id -1; the template test above covers
        // them.
        if (want.id == -1)
            continue;
        SCOPED_TRACE("id " + std::to_string(want.id));
        HWND control = GetDlgItem(dialog, want.id);
        ASSERT_NE(control, nullptr);
        // Both bits can change while a dialog is live, so they are masked out on both sides. The
        // enabled state is compared on its own below, and visibility is not compared.
        EXPECT_EQ(standin::WindowStyle(control) & ~static_cast<DWORD>(WS_DISABLED | WS_VISIBLE),
                  want.style & ~static_cast<DWORD>(WS_DISABLED | WS_VISIBLE));
        // For buttons and edit boxes this bit has another meaning, but no expected style sets it,
        // so the check holds for every control in the loop.
        EXPECT_EQ(standin::WindowStyle(control) & CBS_SORT, 0u);
        // Replace String and Find Next are the two rows that must start disabled.
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, (want.style & WS_DISABLED) == 0);
    }
    standin::Reset();
}

}  // namespace
