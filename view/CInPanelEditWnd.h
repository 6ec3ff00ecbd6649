#pragma once
// The edit control a component asks the schematic window for (CreateInPanelEdit): the
// window layer's in-place edit over the window, made as the request says, its reports
// passed to the component's side.
#include "engine/modules/InPanelEdit.h"
#include "platform/window/CInPlaceEdit.h"

class CInPanelEditWnd : public IInPanelEditWindow, private IInPlaceEditListener {
public:
    CInPanelEditWnd(CWnd& parent, const InPanelEditRequest& request, IInPanelEditEvents* events);
    ~CInPanelEditWnd() override;
    CInPanelEditWnd(const CInPanelEditWnd&) = delete;
    CInPanelEditWnd& operator=(const CInPanelEditWnd&) = delete;

    // Shows the control with the request's text all selected and gives it the focus.
    bool Create() override;
    CString GetText() override;
    void EndEdit(bool tab, bool clickThrough) override;

    CInPlaceEdit& Edit() { return m_edit; }

private:
    void OnEditTextChanged() override;
    void OnEditEnded(bool tab, bool clickThrough) override;

    CWnd& m_parent;
    InPanelEditRequest m_request;
    IInPanelEditEvents* m_events;
    CInPlaceEdit m_edit{this};
};
