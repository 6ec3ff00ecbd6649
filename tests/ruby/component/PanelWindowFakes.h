#pragma once
// Stand-ins for the window that shows a front panel, for the GUI requests of a Ruby
// component: a View source whose panel appears in such a window, and an edit control
// of that window.
#include "engine/protocol/CSchematicControlArea.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CInst.h"

// A View source whose panel appears at (100, 200) window pixels, `scale` pixels a grid
// unit, in `window`; none without one. Its answer's zoom stays at what the area is made
// with, as the module panels' does.
class CPanelSource : public CInst {
public:
    using CInst::CInst;
    CSchematicControlArea* R2L_GetWndArea(CallId, Gdiplus::RectF* area, float, int16_t) override
    {
        if (!window)
            return nullptr;
        m_area.SetParent(window);
        m_area.SetRect(Gdiplus::RectF(100.0f + scale * area->X, 200.0f + scale * area->Y, scale * area->Width,
                                      scale * area->Height));
        return &m_area;
    }
    ISchematicControlParent* window = nullptr;
    float scale = 1;

private:
    CSchematicControlArea m_area{this};
};

// The edit-control window of a test: its text is "typed"; it counts its ends.
class CTestEditWindow : public IInPanelEditWindow {
public:
    explicit CTestEditWindow(int* ends) : m_ends(ends) {}
    bool Create() override { return true; }
    CString GetText() override { return CString("typed"); }
    void EndEdit(bool, bool) override { ++*m_ends; }

private:
    int* m_ends;
};
