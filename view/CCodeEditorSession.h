#pragma once
// One open editing window of a component's code: the code editor made through the
// editor's factory, its window a child of the schematic window over the component's code
// area, and the component as the editor's owner seen through a forwarder that also tells
// the schematic window when the editing ends, so that it closes the window once the
// editor's own message handling has returned. Window thread only.
#include "engine/protocol/CMultiLineStateData.h"
#include "engine/protocol/IEmbeddedEditor.h"
#include "engine/protocol/IMultiLineEditor.h"
#include "engine/synth/CodeEditorServices.h"

#include <functional>
#include <memory>

class CInst;
class CWnd;

class CCodeEditorSession final : private IEmbeddedEditor {
public:
    static constexpr UINT kControlId = 3;

    // `ended` runs after the component heard OnEditFinished.
    CCodeEditorSession(CInst& component, IEmbeddedEditor& owner, std::function<void()> ended);
    // An edit still running is finished first (Finish), unless the component is gone.
    ~CCodeEditorSession() override;

    // The window over the request's pixels of `parent`, with the component's state, focused
    // and given the click; false when no editor or window could be made.
    bool Open(CWnd& parent, const CodeEditorRequest& request);
    CInst* GetComponent() const { return m_component; }
    CWnd* GetWindow() const { return m_window; }
    bool HasEnded() const { return m_ended; }
    // Ends a running edit as losing the focus would: the component hears the state it
    // opened with and the state now (`ended` does not run).
    void Finish();
    // The component is going: nothing more is told to it.
    void ForgetComponent();

private:
    CMultiLineEditorParser* GetParser() override { return m_owner.GetParser(); }
    CMultiLineStateData* GetEditedState() override { return m_owner.GetEditedState(); }
    float GetFontHeight() override { return m_owner.GetFontHeight(); }
    void OnTextChanged() override { m_owner.OnTextChanged(); }
    void OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after) override;

    CInst* m_component;
    IEmbeddedEditor& m_owner;
    std::function<void()> m_onEnded;
    CMultiLineStateData m_opened;
    std::unique_ptr<IMultiLineEditor> m_editor;
    CWnd* m_window = nullptr;
    bool m_ended = false;
};
