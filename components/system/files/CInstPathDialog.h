#pragma once
// What the file and the folder dialog components share. A trigger on input 0 opens the
// dialog on our UI thread (a trigger elsewhere returns at once, one on the UI thread
// returns before the dialog opens; one while a dialog is open is ignored). A confirmed
// path becomes the component's state, which fires output 0, then output 1 fires; a cancel
// fires output 2; each with a fresh call id. Output 0 gives the path, which is not stored:
// after loading it is empty until the user confirms a dialog. Linking an input never
// triggers anything.
#include "engine/events/UiThreadRequest.h"
#include "engine/protocol/CInst.h"
#include "platform/window/DialogSession.h"

#include <functional>
#include <memory>
#include <optional>

class CInstPathDialog : public CInst, private IUiThreadRequestOwner {
public:
    using CInst::CInst;
    ~CInstPathDialog() override;

    bool WantsValueOnLink(int16_t) override { return false; }
    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    // A record of this component's kind; other records are ignored.
    void SetData(CStateData* state) override;
    CStateData* GetData() override;
    void OnRemove() override;
    void OnReinsert() override;

    const CString& GetPath() const { return m_path; }
    bool IsDialogOpen() const { return m_dialog.IsOpen(); }

protected:
    using Ask = std::function<std::optional<CString>(DialogHandler&)>;
    // On the UI thread: the dialog to show, from the inputs as they are now.
    virtual Ask MakeRequest() = 0;
    virtual std::unique_ptr<CStateData> MakeState(const CString& path) const = 0;
    // The path of a record of this component's kind; null for any other.
    virtual const CString* PathOf(const CStateData* state) const = 0;

    // The text of a String input; fallback when it is unlinked or empty.
    CString ReadText(int16_t input, const char* fallback);
    // The folder of a String input as the dialog opens in it: with an engine a relative
    // folder is taken from the engine's base folder, and an input linked but naming no
    // folder gives the base folder itself. Empty: none.
    CString ReadInitialFolder(int16_t input);

private:
    void RunUiRequest() override;
    void Answered(const std::optional<CString>& path);

    CString m_path;
    DialogSession m_dialog;
    UiThreadRequest m_request{this};
};

// The dialog component whose state is a Record (a PathStateData).
template <class Record> class CInstPathDialogOf : public CInstPathDialog {
public:
    using CInstPathDialog::CInstPathDialog;

protected:
    std::unique_ptr<CStateData> MakeState(const CString& path) const override
    {
        return std::make_unique<Record>(path);
    }
    const CString* PathOf(const CStateData* state) const override
    {
        const auto* record = dynamic_cast<const Record*>(state);
        return record ? &record->GetPath() : nullptr;
    }
};
