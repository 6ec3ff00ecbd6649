#pragma once
// The row format of the component type catalogue: one row per type id, read by one
// builder (BuildPrimitiveRows). Rows are data; nothing in them is code.
//
// Connector lists name the connectors in index order, separated by ", ":
//   Type        a connector type by its catalogue name; "Name(N)" picks type N of that
//               name (the grey variants share the names "Float" and "Boolean")
//   Type*k      k alike on consecutive rows
//   @n Type     on row n (y = 2n + 1); skipped rows stay empty, the next goes on n + 1
//   y3 Type     at an explicit y (boxes and connectors added after a preset's own)
//   Type'       standard rows: one text, which names the connector (no label drawn);
//               at an explicit y: a connector named by a string resource
//   Type~       standard rows: no text at all
//   Type #L/N   standard rows: the label and name text ids; Type' #N: its one text;
//               at an explicit y: Type #N, the name text
//   Type ="x"   a literal name
// A plain standard row has a label text and a name text; a connector at an explicit y
// without a text is unnamed.
//
// Group labels of standard primitives, separated by "; ": `in 3-6 "0"`, `out 16-19
// "Spurs"`, `in 5-5 #26033` (a string resource); each is added just before the first
// connector of its first row.
#include "catalogue/PresetShapes.h"
#include "catalogue/StringResources.h"

#include <cstdint>

enum class SymbolForm : uint8_t {
    Std,         // BeginStdPrimitive, one row per connector, FinishStdPrimitive
    Box,         // bounds, caption, connectors at explicit y, listed steps
    EditBox,     // MakeEditBoxShape
    InputTag,    // MakeInputTagShape
    OutputTag,   // MakeOutputTagShape
    Function,    // MakeFunctionShape
    Operator,    // MakeOperatorShape; the caption holds the operator name
    StreamBar,   // MakeStreamBarShape
    StreamText,  // MakeStreamTextShape
};

struct PrimitiveRow {
    uint16_t id = 0;
    SymbolForm form = SymbolForm::Std;
    TextRef caption;
    float box[4] = {0, 0, 0, 0};  // Box: bounds; EditBox, Function: box[2] is the width
    OperatorColours colours = kStreamColours;
    const char* inputs = "";
    const char* outputs = "";
    uint32_t flags = 0;
    uint16_t category = 0;    // 0: no category
    uint16_t flCategory = 0;  // the category in run modes 4 and 5; 0: the same
    const char* flOutputs = nullptr;  // the outputs in run modes 4 and 5; null: the same
    const char* groups = nullptr;
    uint8_t extraFromRow = 0;  // inputs on this row and below get an extra label width of 2
    bool allBuilds = true;     // false: the title carries the badge of 32-bit-only types
    float height = 0;          // a preset's box height raised to this

    constexpr PrimitiveRow Fl(int flCategoryId) const
    {
        PrimitiveRow r = *this;
        r.flCategory = uint16_t(flCategoryId);
        return r;
    }
    constexpr PrimitiveRow OutFl(const char* flOutputList) const
    {
        PrimitiveRow r = *this;
        r.flOutputs = flOutputList;
        return r;
    }
    constexpr PrimitiveRow Groups(const char* groupList) const
    {
        PrimitiveRow r = *this;
        r.groups = groupList;
        return r;
    }
    constexpr PrimitiveRow ExtraFrom(int row) const
    {
        PrimitiveRow r = *this;
        r.extraFromRow = uint8_t(row);
        return r;
    }
    constexpr PrimitiveRow Badge32() const
    {
        PrimitiveRow r = *this;
        r.allBuilds = false;
        return r;
    }
    constexpr PrimitiveRow Height(float h) const
    {
        PrimitiveRow r = *this;
        r.height = h;
        return r;
    }
};

namespace primitive_rows {

constexpr PrimitiveRow Row(int id, SymbolForm form, TextRef caption, const char* inputs,
                           const char* outputs, uint32_t flags, int category)
{
    PrimitiveRow r;
    r.id = uint16_t(id);
    r.form = form;
    r.caption = caption;
    r.inputs = inputs;
    r.outputs = outputs;
    r.flags = flags;
    r.category = uint16_t(category);
    return r;
}

constexpr PrimitiveRow Std(int id, TextRef title, const char* inputs, const char* outputs,
                           uint32_t flags, int category)
{
    return Row(id, SymbolForm::Std, title, inputs, outputs, flags, category);
}

struct Bounds {
    float x, y, width, height;
};

constexpr PrimitiveRow Box(int id, TextRef title, Bounds b, const char* inputs,
                           const char* outputs, uint32_t flags, int category)
{
    PrimitiveRow r = Row(id, SymbolForm::Box, title, inputs, outputs, flags, category);
    r.box[0] = b.x;
    r.box[1] = b.y;
    r.box[2] = b.width;
    r.box[3] = b.height;
    return r;
}

constexpr PrimitiveRow WithWidth(PrimitiveRow r, float width)
{
    r.box[2] = width;
    return r;
}

constexpr PrimitiveRow EditBox(int id, const char* caption, float width, const char* inputs,
                               const char* outputs, uint32_t flags, int category)
{
    return WithWidth(Row(id, SymbolForm::EditBox, caption, inputs, outputs, flags, category),
                     width);
}

constexpr PrimitiveRow Function(int id, const char* caption, float width, const char* inputs,
                                const char* outputs, uint32_t flags, int category)
{
    return WithWidth(Row(id, SymbolForm::Function, caption, inputs, outputs, flags, category),
                     width);
}

constexpr PrimitiveRow Operator(int id, const char* name, OperatorColours colours,
                                const char* inputs, const char* outputs, uint32_t flags,
                                int category)
{
    PrimitiveRow r = Row(id, SymbolForm::Operator, name, inputs, outputs, flags, category);
    r.colours = colours;
    return r;
}

constexpr PrimitiveRow InputTag(int id, const char* caption, const char* inputs,
                                const char* outputs, uint32_t flags, int category)
{
    return Row(id, SymbolForm::InputTag, caption, inputs, outputs, flags, category);
}

constexpr PrimitiveRow OutputTag(int id, const char* caption, const char* inputs,
                                 const char* outputs, uint32_t flags, int category)
{
    return Row(id, SymbolForm::OutputTag, caption, inputs, outputs, flags, category);
}

constexpr PrimitiveRow StreamBar(int id, const char* caption, const char* inputs,
                                 const char* outputs, uint32_t flags, int category)
{
    return Row(id, SymbolForm::StreamBar, caption, inputs, outputs, flags, category);
}

constexpr PrimitiveRow StreamText(int id, const char* caption, const char* inputs,
                                  const char* outputs, uint32_t flags, int category)
{
    return Row(id, SymbolForm::StreamText, caption, inputs, outputs, flags, category);
}

}  // namespace primitive_rows

// Further steps of a descriptor, run after its connectors: the glyphs of boxes (and of
// standard primitives with a picture of their own) and named areas.
enum class SymbolStepOp : uint8_t {
    RectFilled,
    RoundRectFilled,
    EllipseFilled,
    Line,       // x, y, dx, dy; size is the pen width
    Text,       // size is the font size; centred
    TitleText,  // a text whose text is the descriptor's caption
    EditArea,   // the area "editArea", in every run mode
};

struct SymbolStepRow {
    uint16_t id;
    SymbolStepOp op;
    float x, y, w, h;
    Gdiplus::ARGB colour = 0;
    float size = 0;
    const char* text = nullptr;
};
