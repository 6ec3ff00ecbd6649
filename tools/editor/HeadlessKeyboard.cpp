/*
 * Hands a headless display backend a fixed US keyboard. A compile-time table pairs hardware
 * keycodes with X keysyms, and one pass over it makes one mapping call per row, so a new key needs
 * only a new row.
 */
#include "tools/editor/HeadlessKeyboard.h"

#include "platform/window/HeadlessBackend.h"

#include <X11/keysym.h>

#include <array>

namespace {

// A physical key: its X keycode, the keysym it gives alone and the one it gives with Shift. A
// shifted value of 0, NoSymbol in X, marks a key without a Shift symbol of its own, such as Escape
// or space.
struct KeyRow {
    unsigned keycode;
    unsigned long plain;
    unsigned long shifted;
};

// The codes are the Linux key codes plus 8, the usual X numbering: Escape is 1 there and 9 here.
// Codes skipped in the sequence, such as 63 and 66, get no mapping from this table.
constexpr KeyRow kUsKeys[] = {
    {9, XK_Escape, 0},
    {10, XK_1, XK_exclam},
    {11, XK_2, XK_at},
    {12, XK_3, XK_numbersign},
    {13, XK_4, XK_dollar},
    {14, XK_5, XK_percent},
    {15, XK_6, XK_asciicircum},
    {16, XK_7, XK_ampersand},
    {17, XK_8, XK_asterisk},
    {18, XK_9, XK_parenleft},
    {19, XK_0, XK_parenright},
    {20, XK_minus, XK_underscore},
    {21, XK_equal, XK_plus},
    {22, XK_BackSpace, 0},
    {23, XK_Tab, 0},
    {24, XK_q, XK_Q},
    {25, XK_w, XK_W},
    {26, XK_e, XK_E},
    {27, XK_r, XK_R},
    {28, XK_t, XK_T},
    {29, XK_y, XK_Y},
    {30, XK_u, XK_U},
    {31, XK_i, XK_I},
    {32, XK_o, XK_O},
    {33, XK_p, XK_P},
    {34, XK_bracketleft, XK_braceleft},
    {35, XK_bracketright, XK_braceright},
    {36, XK_Return, 0},
    {37, XK_Control_L, 0},
    {38, XK_a, XK_A},
    {39, XK_s, XK_S},
    {40, XK_d, XK_D},
    {41, XK_f, XK_F},
    {42, XK_g, XK_G},
    {43, XK_h, XK_H},
    {44, XK_j, XK_J},
    {45, XK_k, XK_K},
    {46, XK_l, XK_L},
    {47, XK_semicolon, XK_colon},
    {48, XK_apostrophe, XK_quotedbl},
    {49, XK_grave, XK_asciitilde},
    {50, XK_Shift_L, 0},
    {51, XK_backslash, XK_bar},
    {52, XK_z, XK_Z},
    {53, XK_x, XK_X},
    {54, XK_c, XK_C},
    {55, XK_v, XK_V},
    {56, XK_b, XK_B},
    {57, XK_n, XK_N},
    {58, XK_m, XK_M},
    {59, XK_comma, XK_less},
    {60, XK_period, XK_greater},
    {61, XK_slash, XK_question},
    {62, XK_Shift_R, 0},
    {64, XK_Alt_L, 0},
    {65, XK_space, 0},
    {67, XK_F1, 0},
    {68, XK_F2, 0},
    {69, XK_F3, 0},
    {70, XK_F4, 0},
    {71, XK_F5, 0},
    {72, XK_F6, 0},
    {73, XK_F7, 0},
    {74, XK_F8, 0},
    {75, XK_F9, 0},
    {76, XK_F10, 0},
    {95, XK_F11, 0},
    {96, XK_F12, 0},
    {104, XK_KP_Enter, 0},
    {105, XK_Control_R, 0},
    {108, XK_Alt_R, 0},
    {110, XK_Home, 0},
    {111, XK_Up, 0},
    {112, XK_Prior, 0},
    {113, XK_Left, 0},
    {114, XK_Right, 0},
    {115, XK_End, 0},
    {116, XK_Down, 0},
    {117, XK_Next, 0},
    {118, XK_Insert, 0},
    {119, XK_Delete, 0},
};

} // namespace

void MapUsKeyboard(HeadlessBackend& backend)
{
    // Only the first two of the four places are filled: keycode 11 is passed as 2, at sign, 0, 0.
    for (const KeyRow& key : kUsKeys)
        backend.MapKey(key.keycode, {key.plain, key.shifted, 0, 0});
}
