/*
 * Resolves cursors in two lookups over constant tables: a hover kind gives a cursor id, and a
 * cursor id gives a font shape. The ids are the link between the two, so kind 3 becomes 5007 and
 * then XC_hand2.
 */
#include "platform/window/CursorTable.h"

#include <X11/cursorfont.h>

#include <algorithm>
#include <iterator>

namespace {

// Ids are unique and ascending, and new rows should keep that order because the header promises it
// to callers that walk the table. Shapes may repeat: 5001, 5005 and 5012 share XC_fleur.
constexpr CursorRow kCursors[] = {
    {5000, XC_xterm, "set a name or text"},
    {5001, XC_fleur, "moving a bend point"},
    {5002, XC_dotbox, "over a bend point"},
    {5003, XC_crosshair, "over a link: drag to bend"},
    {5004, XC_circle, "moving components where they cannot go"},
    {5005, XC_fleur, "panning"},
    {5006, XC_hand1, "Alt held: pan"},
    {5007, XC_hand2, "panel: press"},
    {5008, XC_cross, "dragging a link"},
    {5009, XC_target, "dragging a link over a connector"},
    {5010, XC_dot, "dragging a link over a marked connector"},
    {5011, XC_hand2, "panel: other hover kinds"},
    {5012, XC_fleur, "moving with the button down"},
    {5013, XC_left_ptr, "unused"},
    {5014, XC_top_left_arrow, "over a component"},
    {5015, XC_left_ptr, "unused"},
    {5016, XC_left_ptr, "unused"},
    {5017, XC_left_ptr, "unused"},
    {5018, XC_plus, "placing components from the toolbox"},
    {5019, XC_question_arrow, "panel: help"},
    {5020, XC_hand2, "the properties button"},
    {5021, XC_sb_v_double_arrow, "panel: vertical drag"},
    {5022, XC_sb_h_double_arrow, "resizing a panel edge sideways"},
    {5023, XC_sb_v_double_arrow, "resizing a panel edge up or down"},
    {5024, XC_draft_small, "straighten a link"},
    {5025, XC_plus, "dragging a link with the Ctrl drop preview"},
    {kCursorArrow, XC_left_ptr, "arrow"},
    {kCursorIBeam, XC_xterm, "over an edit control"},
    {kCursorWait, XC_watch, "busy: a long job on the UI thread"},
    {kCursorSizeNwse, XC_bottom_right_corner, "sizing, top left to bottom right"},
    {kCursorSizeNesw, XC_bottom_left_corner, "sizing, top right to bottom left"},
};

} // namespace

const CursorRow* CursorRowsBegin() { return std::begin(kCursors); }
// One past the last row, so it must not be dereferenced.
const CursorRow* CursorRowsEnd() { return std::end(kCursors); }

// A linear search by id. The empty result lets a caller tell a missing id from one whose row holds
// the plain arrow, such as 5013.
std::optional<unsigned> CursorShapeFor(unsigned id)
{
    const CursorRow* row =
        std::find_if(std::begin(kCursors), std::end(kCursors), [id](const CursorRow& r) { return r.id == id; });
    if (row == std::end(kCursors))
        return std::nullopt;
    return row->shape;
}

namespace {

struct HitKindCursor {
    int kind;
    unsigned cursor;
};
// Each cursor named here needs a row in kCursors, or CursorShapeFor finds no shape for it. Kind 2
// takes the system arrow instead of a cursor from the 5000 range.
constexpr HitKindCursor kHitKindCursors[] = {
    {1, 5000}, {2, kCursorArrow}, {3, 5007}, {4, 5012},  {5, 5018},  {6, 5021},  {7, 5008},
    {8, 5022}, {9, 5023},         {10, 5006}, {11, 5005}, {12, 5003}, {13, 5004}, {14, 5019},
};
// Answers for kinds outside 1 to 14, such as 0 or 15, so CursorForHitKind has a cursor id for any
// input.
constexpr unsigned kOtherHitKindCursor = 5011;

} // namespace

unsigned CursorForHitKind(int kind)
{
    for (const HitKindCursor& row : kHitKindCursors)
        if (row.kind == kind)
            return row.cursor;
    return kOtherHitKindCursor;
}
