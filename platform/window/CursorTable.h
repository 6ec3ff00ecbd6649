#pragma once
// The cursors the windows show: the five system cursors in use (arrow, text beam, the
// busy cursor and the two diagonal sizing cursors) and the deliverable's cursor resources 5000 to 5025, each
// onto the server's cursor-font shape that suits the role the schematic window gives it.
#include <optional>

inline constexpr unsigned kCursorArrow = 32512;    // IDC_ARROW
inline constexpr unsigned kCursorIBeam = 32513;    // IDC_IBEAM
inline constexpr unsigned kCursorWait = 32514;     // IDC_WAIT
inline constexpr unsigned kCursorSizeNwse = 32642; // IDC_SIZENWSE
inline constexpr unsigned kCursorSizeNesw = 32643; // IDC_SIZENESW

struct CursorRow {
    unsigned id;
    unsigned shape; // a cursor-font glyph (X11/cursorfont.h)
    const char* role;
};

// Every row, in id order.
const CursorRow* CursorRowsBegin();
const CursorRow* CursorRowsEnd();

// The shape of a cursor id; none for an id without a row.
std::optional<unsigned> CursorShapeFor(unsigned id);

// The cursor id for a panel's hover answer kind (PanelHitInfo::cursor).
unsigned CursorForHitKind(int kind);
