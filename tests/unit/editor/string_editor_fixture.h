// The string editor dialog as the tests of its commands open it.
#pragma once

#include "editor/string_editor.h"
#include "editor/string_search.h"
#include "platform/standin/standin.h"
#include "res/resource.h"
#include "tests/unit/support/test_support.h"

#include <cstring>

// The dialog open on a working image of control units only, so that each
// string a test puts in it stands alone, and with no string found yet.
class StringEditorDialogTest : public testing_support::KestovarTest {
protected:
    void SetUp() override
    {
        KestovarTest::SetUp();
        CurrentString = {0, 0};
        std::memset(WorkingImage.bytes, 0xFF, RomImageSize);
        BeforeOpening();
        dialog_ = OpenDialog();
        ASSERT_NE(dialog_, nullptr);
    }

    // What a test changes of the system before the dialog opens.
    virtual void BeforeOpening() {}

    static HWND OpenDialog()
    {
        return standin::CreateDialogForTest(NULL, IDD_STRING_EDITOR, NULL, StringEditorDialogProc, 0);
    }

    static uint16_t UnitAt(int32_t offset) { return testing_support::UnitAt(WorkingImage, offset); }

    HWND dialog_ = nullptr;
};
