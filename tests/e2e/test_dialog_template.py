"""The string editor dialog as its template builds it: the frame, and its 20
controls in template order with their classes, styles and places. Places are
in dialog units, which the dialog manager turns into pixels with the base
units of the dialog's font; one pair of base units must place every control.
And the dialog is modal: its owner, the main window, is disabled while it is
open."""

from editor_case import DIALOG, EditorCase
from program_case import MAIN_TITLE

WS_POPUP = 0x80000000
WS_CHILD = 0x40000000
WS_VISIBLE = 0x10000000
WS_DISABLED = 0x08000000
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_VSCROLL = 0x00200000
WS_GROUP = 0x00020000
WS_TABSTOP = 0x00010000
DS_MODALFRAME = 0x80
DS_SETFONT = 0x40
BS_DEFPUSHBUTTON = 0x1
ES_AUTOHSCROLL = 0x80
ES_READONLY = 0x800
CBS_DROPDOWNLIST = 0x3
CBS_SORT = 0x100

CHILD = WS_CHILD | WS_VISIBLE
BUTTON = CHILD | WS_TABSTOP
EDIT = CHILD | WS_TABSTOP | ES_AUTOHSCROLL
LIST = CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST
LABEL = CHILD | WS_GROUP

# The style bits each class of control is checked for: those the template
# sets or could have set (a sorted list, a second default button). A
# drop-down list hands WS_VSCROLL on to the list it opens, so its own style
# no longer shows it.
CHECKED_BITS = {
    "Button": CHILD | WS_DISABLED | WS_GROUP | WS_TABSTOP | 0xF,
    "Edit": CHILD | WS_DISABLED | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
    "ComboBox": CHILD | WS_DISABLED | WS_GROUP | WS_TABSTOP | 0x3 | CBS_SORT,
    "Static": CHILD | WS_DISABLED | WS_GROUP | WS_TABSTOP | 0x1F,
}

# id, class, style, x, y, width, height in dialog units, in template order.
TEMPLATE = [
    (1, "Button", BUTTON | BS_DEFPUSHBUTTON, 320, 7, 50, 14),
    (2, "Button", BUTTON, 320, 24, 50, 14),
    (-1, "Static", LABEL, 15, 7, 167, 9),
    (1000, "Edit", EDIT, 15, 18, 177, 15),
    (-1, "Static", LABEL, 201, 7, 105, 9),
    (1001, "ComboBox", LIST, 238, 17, 26, 132),
    (1002, "Button", BUTTON, 202, 17, 29, 11),
    (1003, "Button", BUTTON, 17, 38, 53, 15),
    (-1, "Static", LABEL, 16, 65, 133, 9),
    (1004, "Edit", EDIT, 15, 76, 177, 15),
    (1005, "ComboBox", LIST, 238, 77, 26, 124),
    (1006, "Button", BUTTON, 202, 76, 29, 11),
    (-1, "Static", LABEL, 15, 100, 76, 9),
    (1007, "Edit", EDIT | ES_READONLY, 15, 111, 56, 15),
    (-1, "Static", LABEL, 97, 100, 57, 9),
    (1008, "Edit", EDIT | ES_READONLY, 98, 111, 56, 15),
    (-1, "Static", LABEL, 201, 65, 100, 9),
    (1009, "Button", BUTTON | WS_DISABLED, 167, 108, 60, 15),
    (1010, "Button", BUTTON, 283, 106, 68, 22),
    (1011, "Button", BUTTON | WS_DISABLED, 83, 38, 46, 15),
]
DIALOG_SIZE = (377, 142)
DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT


def mul_div(value, numerator, denominator):
    """Windows' MulDiv for the positive values of a template: rounded to nearest."""
    return (value * numerator + denominator // 2) // denominator


def placed(units, base_x, base_y, whole_height=True):
    """Pixels of (x, y, width, height) in dialog units with these base units."""
    x, y, width, height = units
    pixels = (mul_div(x, base_x, 4), mul_div(y, base_y, 8), mul_div(width, base_x, 4), mul_div(height, base_y, 8))
    return pixels if whole_height else pixels[:3]


class DialogTemplateTest(EditorCase):

    def test_frame_and_controls_are_the_templates(self):
        self.open_editor()
        style, client_width, client_height, children = self.probe.layout(DIALOG)
        self.assertEqual(style & (DIALOG_STYLE | WS_VISIBLE), DIALOG_STYLE | WS_VISIBLE, f"dialog style {style:#x}")
        self.assertEqual([(ident, window_class) for ident, window_class, _, _ in children],
                         [(ident, window_class) for ident, window_class, *_ in TEMPLATE], "controls in template order")
        for (ident, window_class, shown_style, _), (_, _, wanted, *_) in zip(children, TEMPLATE):
            checked = CHECKED_BITS[window_class]
            self.assertEqual(shown_style & checked, wanted & checked, f"style of control {ident}: {shown_style:#x}")

        # A drop-down list's height in the template is that of its open list,
        # so only its place and width are compared.
        def fits(base_x, base_y):
            if placed((0, 0) + DIALOG_SIZE, base_x, base_y)[2:] != (client_width, client_height):
                return False
            for (_, window_class, _, rect), (*_, x, y, width, height) in zip(children, TEMPLATE):
                whole = window_class != "ComboBox"
                if placed((x, y, width, height), base_x, base_y, whole) != (rect if whole else rect[:3]):
                    return False
            return True

        fitting = [(base_x, base_y) for base_x in range(2, 40) for base_y in range(4, 80) if fits(base_x, base_y)]
        self.assertTrue(fitting, f"no base units place the controls: dialog {client_width} x {client_height}, "
                                 f"controls {[rect for *_, rect in children]}")

    def test_the_main_window_is_disabled_while_it_is_open(self):
        dialog = self.open_editor()
        self.assertFalse(self.probe.window_info(MAIN_TITLE)[3], "the main window while the dialog is open")
        self.close_editor(dialog)
        self.assertTrue(self.probe.window_info(MAIN_TITLE)[3], "the main window after the dialog closed")
