// The one builder of the component type catalogue: reads the rows of PrimitiveRow.h.
#include "catalogue/PrimitiveSymbols.h"
#include "base/RunMode.h"
#include "catalogue/types/CInOutSymbol.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

using Gdiplus::RectF;

namespace {

// The mark after a connector's type name chooses where its text ids go in a standard primitive:
// Plain uses the first as label and the second as name, Single (') uses the first as label only,
// Unnamed (~) uses neither. A quoted literal becomes the name in all three cases.
enum class TextKind { Plain, Single, Unnamed };

struct ConnectorItem {
    int type = 0;
    TextKind kind = TextKind::Plain;
    int row = 0;       // 0: the row after the previous connector
    float y = -1;      // >= 0: placed at this y
    uint16_t firstId = 0;
    uint16_t secondId = 0;
    const char* literal = nullptr;  // points into the row's list, up to the closing quote
    // The literal has no terminator at its end, so it must be copied with this length. An empty
    // quoted text still leaves the pointer non-null and so counts as given.
    size_t literalLength = 0;
};

// A label over the rows firstRow to lastRow, both included. The literal is a view into the row's
// list and lives only as long as that text.
struct GroupItem {
    bool output = false;
    int firstRow = 0;
    int lastRow = 0;
    uint16_t textId = 0;
    std::string_view literal;
    // Set by AddGroup, so that the closing sweep of AddStdRows does not add the label a second
    // time.
    bool added = false;
};

// Throws a CString by value, so a handler has to catch that type and not std::exception. The view
// is copied into a CString first because %s needs a terminated string.
[[noreturn]] void BadRow(int id, std::string_view what)
{
    CString message;
    message.Format("Symbol %d: bad row text near \"%s\"", id, CString(what.data(), int(what.size())).GetString());
    throw message;
}

// The lowest index wins where two types share a name: "Float" gives 2 and never 49, "Boolean"
// gives 15 and never 50. A row reaches the higher one by writing its number, as in Float(49).
// Indices without a symbol are passed over.
int TypeByName(std::string_view name)
{
    for (int i = 0; i < kConnectorTypeCount; ++i)
        if (GetInOutSymbol(i) && std::string_view(GetConnectorTypeName(i).GetString()) == name)
            return i;
    return -1;
}

// A cursor over one list text. Take tries a character and leaves the position alone on a mismatch;
// Expect, Number, Word and Quoted throw through Fail when the text does not fit. The returned
// views point into the row's own text, not into the reader.
class ListReader {
public:
    ListReader(int id, std::string_view text) : m_id(id), m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    bool Take(char ch)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == ch) {
            ++m_pos;
            return true;
        }
        return false;
    }
    void Expect(char ch)
    {
        if (!Take(ch))
            Fail();
    }
    void SkipSpaces()
    {
        while (Take(' ')) {
        }
    }
    // std::from_chars takes no leading space or plus sign and reports a value too large for T, so
    // 70000 fails for a uint16_t id. The position moves only on success, which makes the error
    // message start at the bad number.
    template <class T> T Number()
    {
        T value{};
        auto [end, ec] = std::from_chars(m_text.data() + m_pos, m_text.data() + m_text.size(), value);
        if (ec != std::errc())
            Fail();
        m_pos = size_t(end - m_text.data());
        return value;
    }
    std::string_view Word()
    {
        size_t start = m_pos;
        // Stops at the first character that is neither letter nor digit, so "Mono4*2" yields
        // "Mono4". The cast is needed because isalnum is undefined for negative char values.
        while (m_pos < m_text.size() && (std::isalnum((unsigned char)m_text[m_pos])))
            ++m_pos;
        if (start == m_pos)
            Fail();
        return m_text.substr(start, m_pos - start);
    }
    // There is no escape for a quote inside the text: the first one met ends it, and a text
    // without a closing quote fails.
    std::string_view Quoted()
    {
        Expect('"');
        size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"')
            ++m_pos;
        std::string_view inner = m_text.substr(start, m_pos - start);
        Expect('"');
        return inner;
    }
    // ", " between items, or the end.
    void NextItem(char separator)
    {
        if (AtEnd())
            return;
        Expect(separator);
        Expect(' ');
    }
    // substr throws std::out_of_range for a start beyond the end, hence the clamp; at the end of
    // the text the message quotes nothing.
    [[noreturn]] void Fail() const { BadRow(m_id, m_text.substr(std::min(m_pos, m_text.size()))); }

private:
    int m_id;
    std::string_view m_text;
    size_t m_pos = 0;
};

// Reads items of the form [@row ][yN ]Name[(type)][' or ~][*count], then optionally #id, #id/id or
// ="text". For example, @3 Float(49)'*2 #120 gives two Single items of type 49 with first id 120,
// the first with row 3 and the second with row 0. A null list gives no items.
std::vector<ConnectorItem> ParseConnectors(int id, const char* list)
{
    std::vector<ConnectorItem> items;
    ListReader in(id, list ? list : "");
    while (!in.AtEnd()) {
        ConnectorItem item;
        if (in.Take('@')) {
            item.row = in.Number<int>();
            in.Expect(' ');
        }
        // No connector type name starts with a lower-case y, so this letter can only open a
        // position. It has to be tested before Word, which would swallow it.
        if (in.Take('y')) {
            item.y = float(in.Number<int>());
            in.Expect(' ');
        }
        std::string_view name = in.Word();
        item.type = TypeByName(name);
        if (in.Take('(')) {
            int explicitType = in.Number<int>();
            in.Expect(')');
            // The number must belong to a type with the written name: Float(49) passes, while
            // Float(15) fails because 15 is Boolean.
            if (!GetInOutSymbol(explicitType) ||
                std::string_view(GetConnectorTypeName(explicitType).GetString()) != name)
                in.Fail();
            item.type = explicitType;
        }
        if (item.type < 0)
            in.Fail();
        if (in.Take('\''))
            item.kind = TextKind::Single;
        else if (in.Take('~'))
            item.kind = TextKind::Unnamed;
        int count = 1;
        if (in.Take('*'))
            count = in.Number<int>();
        in.SkipSpaces();
        if (in.Take('#')) {
            item.firstId = in.Number<uint16_t>();
            if (in.Take('/'))
                item.secondId = in.Number<uint16_t>();
        } else if (in.Take('=')) {
            std::string_view text = in.Quoted();
            item.literal = text.data();
            item.literalLength = text.size();
        }
        // The repeats share type, y, ids and literal; a count of 0 adds nothing.
        for (int i = 0; i < count; ++i) {
            items.push_back(item);
            item.row = 0;  // the repeats follow on the next rows
        }
        in.NextItem(',');
    }
    return items;
}

// Reads items such as in 2-4 #310; out 1-1 "text". Number stops at the hyphen, so 2-4 is read as
// 2, the hyphen and 4.
std::vector<GroupItem> ParseGroups(int id, const char* list)
{
    std::vector<GroupItem> groups;
    ListReader in(id, list ? list : "");
    while (!in.AtEnd()) {
        GroupItem group;
        std::string_view side = in.Word();
        if (side != "in" && side != "out")
            in.Fail();
        group.output = side == "out";
        in.Expect(' ');
        group.firstRow = in.Number<int>();
        in.Expect('-');
        group.lastRow = in.Number<int>();
        in.Expect(' ');
        if (in.Take('#'))
            group.textId = in.Number<uint16_t>();
        else
            group.literal = in.Quoted();
        groups.push_back(group);
        in.NextItem(';');
    }
    return groups;
}

CString LiteralOf(const ConnectorItem& item)
{
    return CString(item.literal, int(item.literalLength));
}

// The name of a connector placed at an explicit y: only a given text names it.
CString ExplicitName(const ConnectorItem& item)
{
    // The kind and the second id play no part here. Without a literal the first id is loaded, and
    // id 0 gives an empty name.
    if (item.literal)
        return LiteralOf(item);
    return LoadStringResource(item.firstId);
}

void AddGroup(CPrimitiveSymbol& symbol, GroupItem& group)
{
    CString text = group.textId ? LoadStringResource(group.textId)
                                : CString(group.literal.data(), int(group.literal.size()));
    // Both ends count: rows 2-4 make 3.
    int count = group.lastRow - group.firstRow + 1;
    if (group.output)
        symbol.AddOutputGroupLabel(group.firstRow, count, text);
    else
        symbol.AddInputGroupLabel(group.firstRow, count, text);
    group.added = true;
}

void AddStdRows(CPrimitiveSymbol& symbol, const PrimitiveRow& row,
                const std::vector<ConnectorItem>& items, bool outputs,
                std::vector<GroupItem>& groups)
{
    // Rows count from 1, and a given row moves the count along: items with rows 0, 4, 0 land on
    // rows 1, 4 and 5.
    int next = 1;
    for (const ConnectorItem& item : items) {
        int rowNumber = item.row ? item.row : next;
        next = rowNumber + 1;
        // A group label goes in just before the connector on its first row. A group whose first
        // row has no connector is left for the loop at the end.
        for (GroupItem& group : groups)
            if (!group.added && group.output == outputs && group.firstRow == rowNumber)
                AddGroup(symbol, group);
        TextRef label, name;
        if (item.kind == TextKind::Plain) {
            label = TextRef(item.firstId);
            name = TextRef(item.secondId);
        } else if (item.kind == TextKind::Single) {
            label = TextRef(item.firstId);
        }
        // Declared outside the if because TextRef keeps only the pointer: the string has to live
        // until the AddStd call below.
        CString literal;
        if (item.literal) {
            literal = LiteralOf(item);
            name = TextRef(literal.GetString());
        }
        // With extraFromRow 3, inputs on row 3 and later get 2 more units and rows 1 and 2 get
        // none. Zero switches this off, and outputs never get it.
        float extra = !outputs && row.extraFromRow && rowNumber >= row.extraFromRow ? 2.0f : 0.0f;
        if (outputs)
            symbol.AddStdOutput(rowNumber, item.type, label, name, extra);
        else
            symbol.AddStdInput(rowNumber, item.type, label, name, extra);
    }
    // A group over rows without a connector of its own still shows.
    for (GroupItem& group : groups)
        if (!group.added && group.output == outputs)
            AddGroup(symbol, group);
}

// Connectors beyond those a preset adds itself: each at its explicit y.
void AddExplicitConnectors(CPrimitiveSymbol& symbol, const std::vector<ConnectorItem>& items,
                           size_t first, bool outputs)
{
    for (size_t i = first; i < items.size(); ++i) {
        const ConnectorItem& item = items[i];
        // The parser leaves y at -1 when the row gives none, and there is no row layout here to
        // fall back on.
        if (item.y < 0)
            BadRow(symbol.GetTypeId(), "a connector without y");
        if (outputs)
            symbol.AddOutput(item.y, item.type, ExplicitName(item));
        else
            symbol.AddInput(item.y, item.type, ExplicitName(item));
    }
}

// Walks the whole step list and runs the steps of this symbol's id in list order, so their order
// in the table is the order in which they are added.
void RunSteps(CPrimitiveSymbol& symbol, std::span<const SymbolStepRow> steps)
{
    for (const SymbolStepRow& step : steps) {
        if (step.id != symbol.GetTypeId())
            continue;
        RectF rect(step.x, step.y, step.w, step.h);
        switch (step.op) {
        case SymbolStepOp::RectFilled:
            symbol.AddRectFilled(rect, step.colour);
            break;
        case SymbolStepOp::RoundRectFilled:
            symbol.AddRoundRectFilled(rect, step.colour);
            break;
        case SymbolStepOp::EllipseFilled:
            symbol.AddEllipseFilled(rect, step.colour);
            break;
        case SymbolStepOp::Line:
            symbol.AddLine(step.x, step.y, step.w, step.h, step.colour, step.size);
            break;
        case SymbolStepOp::Text:
            symbol.AddText(rect, step.text, step.size, step.colour, 1);
            break;
        case SymbolStepOp::TitleText:
            // Takes the name as it stands when the step runs, so the symbol must be named before
            // RunSteps.
            symbol.AddText(rect, symbol.GetName(), step.size, step.colour, 1);
            break;
        case SymbolStepOp::EditArea:
            symbol.SetArea(rect, "editArea");
            break;
        }
    }
}

// Turns a missing connector into a row error instead of a read past the end of the list.
int TypeAt(const std::vector<ConnectorItem>& items, size_t index, int id)
{
    if (index >= items.size())
        BadRow(id, "a preset without its connectors");
    return items[index].type;
}

// Makes the shape of a preset form and returns how many inputs and outputs it added.
std::pair<size_t, size_t> MakePreset(CPrimitiveSymbol& symbol, const PrimitiveRow& row,
                                     const std::vector<ConnectorItem>& in,
                                     const std::vector<ConnectorItem>& out)
{
    // Each count returned below is the index at which AddExplicitConnectors goes on, so it must
    // match what the shape function adds; otherwise a connector is doubled or lost.
    int id = row.id;
    switch (row.form) {
    case SymbolForm::EditBox:
        MakeEditBoxShape(symbol, TypeAt(in, 0, id), TypeAt(out, 0, id), kEditBoxFrameColour,
                         row.caption, row.box[2]);
        return {1, 1};
    case SymbolForm::InputTag:
        MakeInputTagShape(symbol, TypeAt(in, 0, id), row.caption);
        return {1, 0};
    case SymbolForm::OutputTag:
        MakeOutputTagShape(symbol, TypeAt(out, 0, id), row.caption);
        return {0, 1};
    case SymbolForm::Function:
        MakeFunctionShape(symbol, TypeAt(in, 0, id), TypeAt(out, 0, id), row.caption, row.box[2]);
        return {1, 1};
    case SymbolForm::Operator:
        MakeOperatorShape(symbol, TypeAt(in, 0, id), TypeAt(in, 1, id), TypeAt(out, 0, id),
                          row.colours, row.caption.literal);
        return {2, 1};
    case SymbolForm::StreamBar:
        MakeStreamBarShape(symbol, TypeAt(in, 0, id), TypeAt(out, 0, id), row.caption);
        return {1, 1};
    case SymbolForm::StreamText:
        // MakeStreamTextShape is not given the type of the second output, so the row is checked
        // here to agree with the String output counted in the returned 2.
        if (TypeAt(out, 1, id) != ctString)
            BadRow(id, "a text box without its String output");
        MakeStreamTextShape(symbol, TypeAt(in, 0, id), TypeAt(out, 0, id), row.caption);
        return {1, 2};
    case SymbolForm::Std:
    case SymbolForm::Box:
        break;
    }
    return {0, 0};
}

void FinishRow(CPrimitiveSymbol& symbol, const PrimitiveRow& row)
{
    symbol.AddFlags(row.flags);
    // A zero flCategory falls back to the normal category, and zero in both leaves the category
    // unset.
    uint16_t category = IsFLStudioRunMode() && row.flCategory ? row.flCategory : row.category;
    if (category)
        symbol.SetCategory(TextRef(category));
}

void BuildRow(PrimitiveSymbolTable& table, ISymbolGlyphMeasurer* measurer,
              const PrimitiveRow& row, std::span<const SymbolStepRow> steps)
{
    // The table owns the descriptor from here on, before it is filled. If a later step throws, a
    // partly built one stays in the slot until the table is cleared or the slot is stored again.
    CPrimitiveSymbol& symbol = *NewPrimitiveSymbol(table, row.id);
    const char* outputList = IsFLStudioRunMode() && row.flOutputs ? row.flOutputs : row.outputs;
    std::vector<ConnectorItem> inputs = ParseConnectors(row.id, row.inputs);
    std::vector<ConnectorItem> outputs = ParseConnectors(row.id, outputList);

    switch (row.form) {
    case SymbolForm::Std: {
        std::vector<GroupItem> groups = ParseGroups(row.id, row.groups);
        BeginStdPrimitive(symbol, row.caption, row.allBuilds);
        // The callback captures the parsed lists and groups by reference, so it has to run before
        // BuildStdPrimitive returns. The same groups serve both calls of AddStdRows, each taking
        // its own side.
        BuildStdPrimitive(measurer, symbol, [&] {
            AddStdRows(symbol, row, inputs, false, groups);
            AddStdRows(symbol, row, outputs, true, groups);
            RunSteps(symbol, steps);
            FinishRow(symbol, row);
        });
        // Returns instead of breaking, since the callback has already called FinishRow.
        return;
    }
    case SymbolForm::Box:
        symbol.SetRect(row.box[0], row.box[1], row.box[2], row.box[3]);
        symbol.SetLabel(row.caption);
        RunSteps(symbol, steps);
        AddExplicitConnectors(symbol, inputs, 0, false);
        AddExplicitConnectors(symbol, outputs, 0, true);
        break;
    default: {
        auto [inputsAdded, outputsAdded] = MakePreset(symbol, row, inputs, outputs);
        // A height of 0 keeps the one the preset made; otherwise position and width go back
        // unchanged.
        if (row.height > 0) {
            const RectF& r = symbol.GetRect();
            symbol.SetRect(r.X, r.Y, r.Width, row.height);
        }
        AddExplicitConnectors(symbol, inputs, inputsAdded, false);
        AddExplicitConnectors(symbol, outputs, outputsAdded, true);
        RunSteps(symbol, steps);
        break;
    }
    }
    FinishRow(symbol, row);
}

}  // namespace

// When two rows have the same id, the later one replaces the earlier. A bad row throws out of the
// loop and leaves the rows before it in the table.
void BuildPrimitiveRows(PrimitiveSymbolTable& table, ISymbolGlyphMeasurer* measurer,
                        std::span<const PrimitiveRow> rows, std::span<const SymbolStepRow> steps)
{
    for (const PrimitiveRow& row : rows)
        BuildRow(table, measurer, row, steps);
}
