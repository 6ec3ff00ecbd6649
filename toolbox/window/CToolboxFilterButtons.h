#pragma once
// The buttons of the toolbox's filter pane and what a click on each does to the filter.
// The first group holds the three modes ("A" every item, "F" the favourites, "R" the
// recent list; the filter's mode is the one shown on) and the three kinds ("C"
// components, "M" modules without front panel, "P" modules with one; each adds its bit
// to the kind mask). The second group holds one button per connector type whose
// character in the option "Filter Types" is '1' (character i for type index i), each
// requiring its type. The trailing button ("x") clears every filter.
#include "components/gui/draw/CGOButton.h"
#include "components/gui/draw/CGOConnectorIcons.h"
#include "platform/mfc/CString.h"
#include "toolbox/window/CToolboxTagButton.h"

#include <memory>
#include <vector>

class CGraphicsObj;
struct CToolboxFilter;

// A filter-pane button showing a connector type's icon.
class CToolboxConnectorButton : public CGOButton {
public:
    explicit CToolboxConnectorButton(int connectorType);
    int GetConnectorType() const { return m_icon.GetConnectorType(); }
    void DrawForeground(Gdiplus::Graphics* graphics, float zoom, const Gdiplus::PointF& offset) override;

private:
    CGOConnectorIcon m_icon;
};

class CToolboxFilterButtons {
public:
    static constexpr float kButtonSide = 20;
    enum class Outcome { None, FilterChanged, ClearAll };

    explicit CToolboxFilterButtons(const CString& filterTypes);

    std::vector<CGraphicsObj*> GroupA() const;
    std::vector<CGraphicsObj*> GroupB() const;
    CGraphicsObj* Trailing() { return &m_clear; }

    // A click on an object of the pane: the filter changed as the button says, or every
    // filter is to be cleared, or the object is none of ours.
    Outcome Click(CGraphicsObj* object, CToolboxFilter& filter);
    // The kind and connector-type buttons off; the mode buttons show the filter's mode.
    void Reset(const CToolboxFilter& filter);

    CToolboxTagButton& GetModeButton(int mode) { return *m_modes.at(size_t(mode)); }
    CToolboxTagButton& GetKindButton(int index) { return *m_kinds.at(size_t(index)); }
    const std::vector<std::unique_ptr<CToolboxConnectorButton>>& GetConnectorButtons() const { return m_connectors; }

private:
    std::vector<std::unique_ptr<CToolboxTagButton>> m_modes;
    std::vector<std::unique_ptr<CToolboxTagButton>> m_kinds;
    std::vector<std::unique_ptr<CToolboxConnectorButton>> m_connectors;
    CToolboxTagButton m_clear;
};
