/*
 * Defines the data that passes between window code and its backends: messages, rectangles, and the
 * packing of two 16-bit values into one parameter. MAKELPARAM and the GET_ functions are inverses
 * for values that fit in a signed 16-bit number. The rectangle helpers share one convention,
 * half-open edges with an empty rectangle covering nothing, and clipping and merging of areas rely
 * on it.
 */
#pragma once
// The Windows message vocabulary the window layer speaks: message ids, their parameter
// packing, rectangles and points. Values are the platform's, since stored schematics and
// components compare them.
#include "platform/win/WinTypes.h"

#include <algorithm>

using NativeWindow = unsigned long; // an X11 window id, or the headless backend's

struct POINT {
    LONG x = 0;
    LONG y = 0;
    bool operator==(const POINT&) const = default;
};

// Right and bottom lie just outside: {0, 0, 10, 10} is 10 wide and contains (9, 9) but not (10,
// 10). Width and Height go negative for inverted edges, so test IsEmpty before using them as
// sizes.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    bool operator==(const RECT&) const = default;
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// The bounding box of both, including any gap between them. An empty operand is skipped, so {0, 0,
// 0, 0} joined with {50, 50, 60, 60} stays {50, 50, 60, 60} and is not stretched to the origin.
inline RECT UnionOf(const RECT& a, const RECT& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

inline RECT IntersectionOf(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other give crossed edges: {0, 0, 10, 10} and {20, 0, 30, 10} give
    // left 20 and right 10. These become the zero rectangle, so empty results compare equal.
    return r.IsEmpty() ? RECT{} : r;
}

class CWnd;

struct MSG {
    // A window object, unlike NMHDR's hwndFrom, which is a native id.
    CWnd* hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// What heads a WM_NOTIFY's record: the sending window, its control id and the code.
struct NMHDR {
    NativeWindow hwndFrom = 0;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
// The scroll requests of WM_HSCROLL and WM_VSCROLL (the low word of wParam; the high
// word holds the thumb position).
constexpr WORD SB_LINELEFT = 0, SB_LINEUP = 0;
// Both names of a pair share a value; the message, WM_HSCROLL or WM_VSCROLL, tells the direction.
constexpr WORD SB_LINERIGHT = 1, SB_LINEDOWN = 1;
constexpr WORD SB_PAGELEFT = 2, SB_PAGEUP = 2;
constexpr WORD SB_PAGERIGHT = 3, SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_USER = 0x0400;

// Mouse-message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// Window styles and the class style that asks for double-clicks.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr UINT CS_DBLCLKS = 0x0008;
// Edit-control styles.
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;

constexpr DWORD TME_LEAVE = 0x00000002;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;

// Each half keeps its low 16 bits: (-5, 10) packs to 0x000AFFFB. The WORD casts stop a negative
// low half from spilling its sign bits into the high one.
constexpr LPARAM MAKELPARAM(int low, int high)
{
    return LPARAM(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16));
}
// The SHORT cast brings the sign back: 0xFFFB reads as -5. LOWORD would give 65531, which is wrong
// for a point left of the window.
constexpr int GET_X_LPARAM(LPARAM lp) { return SHORT(WORD(DWORD(lp) & 0xFFFF)); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return SHORT(WORD(DWORD(lp) >> 16)); }
constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
// The high word is signed, the low one holds the MK_ flags: 0xFF880008 is -120, one notch back,
// with Control held.
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM wp) { return SHORT(HIWORD(wp)); }
