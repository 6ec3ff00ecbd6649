#pragma once
// The front panel's drop list (type 237): a trigger at input 4 opens a menu of the
// entries of input 3 (CInstGuiDropListEntries) at the point (input 1, input 2) of the view
// of input 0, with the index of input 5 checked; input 6 chooses between a scrolling menu
// and columns ("Scroll", "AutoCol" or rows per column). A choice goes out as its text
// (output 0) and its index (output 1); output 2 counts the entries. Stored: the index.
//
// The menu opens on the UI thread: a trigger from another thread posts it there, and the
// choice fires from there. A component removed or destroyed while its menu is up hears
// no choice.
#include "components/gui/window/CInstGuiDropListEntries.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/modules/ISchematicControlParent.h"
#include "engine/protocol/CInst.h"

class CInstGuiDropList : public CInst, public ITrackPopupMenu, private IUiThreadRequestOwner {
public:
    using CInst::CInst;
    ~CInstGuiDropList() override;

    void OnAttach() override;
    void OnRemove() override;
    void OnReinsert() override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;

    void OnPopupMenuCommand(int index) override;

    // Opens the menu now (UI thread) and tracks it until it closes.
    void OpenMenu();
    int GetSelected() const { return m_selected; }
    const CInstGuiDropListEntries& Entries() const { return m_list; }

private:
    // The handler the window holds while the menu is up: it forwards to the component
    // until the component goes.
    struct MenuRelay : ITrackPopupMenu {
        CInstGuiDropList* owner;
        explicit MenuRelay(CInstGuiDropList* o) : owner(o) {}
        void OnPopupMenuCommand(int index) override
        {
            if (owner)
                owner->OnPopupMenuCommand(index);
        }
    };

    void RunUiRequest() override;
    void Parse(bool takeSelection);
    void Forget(); // the menu that is up reaches this component no more

    int m_selected = 0;
    CInstGuiDropListEntries m_list;
    MenuRelay* m_relay = nullptr; // while the menu is up
    UiThreadRequest m_request{this, UiThreadRequest::Guard::UiLock};
};
