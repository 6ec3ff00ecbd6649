#pragma once
// A colour chosen at run time in the standard colour dialog: a trigger on input 0 opens it
// on our UI thread (a trigger elsewhere returns at once), starting from input 2's colour
// (black without one). A confirmed colour becomes the component's state and fires output 0,
// then output 1 (chosen); a cancel fires output 2 with the triggering call id. While a
// dialog is open further triggers are ignored. Output 0 gives the colour with the alpha of
// input 1 (opaque while it has no link). The colour is stored; never loaded nor chosen it
// is black.
#include "components/gui/colour/ColourDialogSession.h"
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"
#include "platform/gdiplus/Gdiplus.h"

#include <atomic>

class CInstColourDialog : public CInst, private IUiThreadRequestOwner {
public:
    using CInst::CInst;
    ~CInstColourDialog() override;

    // Red, green, blue, one byte each, in every version.
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    // A CColorDialogStateData; other records are ignored.
    void SetData(CStateData* state) override;
    CStateData* GetData() override;
    void OnRemove() override;
    void OnReinsert() override;

    COLORREF GetChosen() const { return m_chosen; }
    bool IsDialogOpen() const { return m_dialog.IsOpen(); }

private:
    void RunUiRequest() override;
    void Answered(std::optional<COLORREF> colour, CallId incoming);

    COLORREF m_chosen = 0;
    Gdiplus::ARGB m_output = 0;
    std::atomic<CallId> m_incoming{0};
    ColourDialogSession m_dialog;
    UiThreadRequest m_request{this};
};
