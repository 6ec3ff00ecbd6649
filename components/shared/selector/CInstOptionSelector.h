#pragma once
// The base of the components that show a vertical list of options on their own body and
// let the user select them: one current option, or any set of options. It owns the list,
// the selection, the body's size and the stored selection; subclasses fill the list and
// decide what selecting means through the five virtual operations.
#include "engine/protocol/CInst.h"
#include "engine/protocol/PanelHitInfo.h"

#include <vector>

class CInstOptionSelector : public CInst {
public:
    static constexpr float kMinimumWidth = 6.0f;

    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    // The inner width becomes w - 2 (at least the minimum); the outputs are renumbered in
    // list order and placed on the body's right edge. The height is kept as it is stored.
    void SetSize(float w, float h) override;
    bool IsResizable() override { return true; }

    // ---- The face (CInstOptionSelectorFace.cpp) --------------------------------------------
    // The standard body with the rows (or the empty text), the title and the name label.
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    // A point (grid units of the module) on a row; nothing is hit without options.
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    // A left press on a row toggles it and repaints the view.
    void SchematicMouseEvent(CMouseEvent* event) override;
    // Row i's box relative to the component's position, in grid units.
    Gdiplus::RectF RowBox(int index) const;
    // The row under a point relative to the position (right and bottom edges outside); -1.
    int RowAt(float x, float y) const;

    // Single select: index becomes current (-1 included). Multi select: index >= 0 is
    // added to the set; an index beyond the list stays selected until the list grows.
    virtual void SelectOption(int index, bool byUser);
    // Single select: nothing is current. Multi select: index leaves the set.
    virtual void DeselectOption(int index);
    virtual bool IsOptionBlocked(int) { return false; }
    virtual CString GetEmptyText() { return "<no options>"; }
    // The body's height in grid units.
    virtual int GetRequiredRows();

    bool IsOptionSelected(int index) const;
    // Single: the current index; multi: the lowest selected index; -1 when none.
    int GetSelectedIndex() const;
    int CountSelected() const;
    // Deselects a selected option, else selects it unless it is blocked.
    void ToggleOption(int index);
    // Selects without a subclass's side effects.
    void SetOptionSelected(int index);
    // Repaints the rows area (of the base rows, whatever a subclass needs below them) when
    // the component is in the viewed module.
    void InvalidateOptions();

    const std::vector<CString>& GetOptions() const { return m_options; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    bool IsSingleSelect() const { return m_singleSelect; }
    bool RowsOnLeft() const { return m_rowsOnLeft; }

protected:
    struct Look {
        bool singleSelect = true;
        bool rowsOnLeft = true;
    };
    CInstOptionSelector(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, Look look);

    // Reads the stored size and selection, then sizes the body. Each stored index goes to
    // SelectOption unless blocked, or, with sideEffects false, is kept as it is stored.
    // Counts that the record cannot hold fail before anything is read.
    void LoadSelection(CArchive& ar, int16_t fileVersion, bool sideEffects);
    // Joining an engine again: every stored option (the current one in single select) is
    // taken out and toggled, which runs the subclass's selecting again or leaves a blocked
    // one out.
    void ReopenStoredSelection();


    std::vector<CString> m_options;
    uint32_t m_outlineColour = 0xFFFF8080;
    uint32_t m_selectedColour = 0xFF600000;
    float m_textIndent = 0.0f;

    // The record the hit tests hand out.
    PanelHitInfo m_hit;

private:
    static int BaseRows(size_t optionCount);
    void DrawRow(Gdiplus::Graphics* graphics, int index, float x, float y, float zoom);
    void DrawEmptyText(Gdiplus::Graphics* graphics, float x, float y, float zoom);
    void ClearOptionSelected(int index);
    float m_width = 12.0f;
    float m_height = 8.0f;
    // Multi select keeps the selected indexes rather than a flag per index, so a stored
    // index far beyond the list costs no memory.
    std::vector<int> m_selected;
    int m_current = -1;
    const bool m_rowsOnLeft;
    const bool m_singleSelect;
};
