#pragma once
// The descriptor of one component type: its caption, its box, its input and output
// connectors in index order, its glyphs, named areas of its face, its toolbox category
// and tags, and a word of type flags. Components build their connectors from it, so the
// order and count of a type's connectors are part of the schematic format.
//
// Descriptors are made by the catalogue builders and read-only afterwards. Glyphs are
// made only in run modes 0, 4 and 5; everywhere else the glyph operations do nothing.
#include "catalogue/StringResources.h"
#include "catalogue/SymbolGlyph.h"
#include "engine/protocol/ITypeRecord.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <map>
#include <vector>

class CInOutSymbol;

// Type flag bits.
enum PrimitiveSymbolFlag : uint32_t {
    psfOffered = 0x01,          // the toolbox may offer a prototype of this type
    psfMarked2 = 0x02,          // stored as the builders set it
    psfMarked4 = 0x04,          // stored as the builders set it
    psfSuperseded = 0x08,       // replaced by another type
    psfToolboxMarker = 0x10,    // the toolbox item shows the second marker picture
    psfExperimental = 0x20,     // "(R&D)": offered even without psfOffered
    psfFLStudioOnly = 0x40,     // offered in run modes 4 and 5 even without psfOffered
    psfNotInFLStudio = 0x80,    // never offered in run modes 4 and 5
};

// One input or output of a descriptor.
struct SymbolConnector {
    CInOutSymbol* type = nullptr;
    CString name;  // the connector's default name; may be empty
    float x = 0;   // grid units: 0 for inputs, the box width minus 2 for outputs
    float y = 0;
};

// Whether the glyph operations make glyphs in the current run mode (0, 4 and 5).
bool SymbolGlyphsAreBuilt();

class CPrimitiveSymbol final : public ITypeRecord {
public:
    explicit CPrimitiveSymbol(int typeId);
    CPrimitiveSymbol(const CPrimitiveSymbol&) = delete;
    CPrimitiveSymbol& operator=(const CPrimitiveSymbol&) = delete;

    // What components read (ITypeRecord). Indexes outside the lists give null, an
    // empty name and (0, 0).
    int GetTypeId() const override { return m_typeId; }
    Gdiplus::RectF GetBounds() const override { return m_bounds; }
    DWORD GetFlags() const override { return m_flags; }
    int GetInputCount() const override { return int(m_inputs.size()); }
    int GetOutputCount() const override { return int(m_outputs.size()); }
    CInOutSymbol* GetInputSymbol(int index) const override;
    CInOutSymbol* GetOutputSymbol(int index) const override;
    CString GetInputName(int index) const override;
    CString GetOutputName(int index) const override;
    Gdiplus::PointF GetInputOffset(int index) const override;
    Gdiplus::PointF GetOutputOffset(int index) const override;
    // Painting through a Graphics: the painter form below with the drawing layer's
    // painter (SetSymbolGlyphPainterFactory); nothing without one.
    void DrawGlyphs(Gdiplus::Graphics* graphics, float zoom, float x, float y,
                    bool shadowPass) const override;

    const CString& GetLabel() const { return m_label; }
    CString GetName() const { return m_label; }
    uint16_t GetLabelId() const { return m_labelId; }
    void SetLabel(TextRef text);
    void SetLabel(const CString& text);

    const Gdiplus::RectF& GetRect() const { return m_bounds; }
    void SetRect(float x, float y, float width, float height);

    const std::vector<SymbolConnector>& GetInputs() const { return m_inputs; }
    const std::vector<SymbolConnector>& GetOutputs() const { return m_outputs; }
    // Append a connector and return its index. A connector type index without a type
    // throws the CString "Symbol %d: input symbol %d not found" (or "output").
    int AddInput(float y, int connectorType, const CString& name);
    int AddOutput(float y, int connectorType, const CString& name);
    // A connector on row `row` (y = 2 row + 1) of a standard primitive. A connector with
    // a label but no name is named by its label and shows none; otherwise a non-empty
    // label is drawn beside the row, widened by `extra`.
    int AddStdInput(int row, int connectorType, TextRef label, TextRef name, float extra);
    int AddStdOutput(int row, int connectorType, TextRef label, TextRef name, float extra);

    void SetArea(const Gdiplus::RectF& rect, const CString& name);
    // Null when no area has that name.
    const Gdiplus::RectF* FindArea(const CString& name) const;

    const std::vector<CString>& GetTags() const { return m_tags; }
    bool HasTag(const CString& text) const;

    const CString& GetCategory() const { return m_category; }
    uint16_t GetCategoryId() const { return m_categoryId; }
    void SetCategory(TextRef text);
    void SetCategory(const CString& text);

    void AddFlags(uint32_t bits) { m_flags |= bits; }

    // Glyph operations: each appends one glyph, in run modes 0, 4 and 5 only.
    const std::vector<SymbolGlyph>& GetGlyphs() const { return m_glyphs; }
    void AddGlyph(SymbolGlyph glyph);
    void AddRectFilled(const Gdiplus::RectF& rect, Gdiplus::ARGB colour);
    void AddRoundRectFilled(const Gdiplus::RectF& rect, Gdiplus::ARGB colour);
    void AddEllipseFilled(const Gdiplus::RectF& rect, Gdiplus::ARGB colour);
    void AddLine(float x, float y, float dx, float dy, Gdiplus::ARGB colour, float penWidth);
    void AddArc(const Gdiplus::RectF& rect, Gdiplus::ARGB colour, float penWidth, float startAngle,
                float sweepAngle);
    void AddText(const Gdiplus::RectF& rect, const CString& text, float fontSize,
                 Gdiplus::ARGB colour, int alignment);
    // Labels over the rows firstRow .. firstRow + rowCount - 1 of a standard primitive.
    void AddInputGroupLabel(int firstRow, int rowCount, const CString& text);
    void AddOutputGroupLabel(int firstRow, int rowCount, const CString& text);

    // Draws the glyphs in list order: in the shadow pass a glyph without the foreground
    // bit is drawn as its shadow, every other glyph as itself.
    void DrawGlyphs(ISymbolGlyphPainter& painter, float zoom, float x, float y,
                    bool shadowPass) const;

private:
    friend void FinishStdPrimitive(ISymbolGlyphMeasurer* measurer, CPrimitiveSymbol& symbol);

    int AddConnector(std::vector<SymbolConnector>& list, float x, float y, int connectorType,
                     const CString& name, const char* side);
    void AddRowLabel(SymbolGlyphShape shape, int32_t kind, int row, const CString& text,
                     float extra);
    void AddGroupLabel(SymbolGlyphShape shape, int32_t kind, int firstRow, int rowCount,
                       const CString& text);

    int16_t m_typeId;
    CString m_label;
    uint16_t m_labelId = 0;
    Gdiplus::RectF m_bounds;
    std::map<CString, Gdiplus::RectF> m_areas;
    std::vector<SymbolGlyph> m_glyphs;
    std::vector<SymbolConnector> m_inputs;
    std::vector<SymbolConnector> m_outputs;
    CString m_category;
    uint16_t m_categoryId = 0;
    std::vector<CString> m_tags;
    uint32_t m_flags = 0;
};
