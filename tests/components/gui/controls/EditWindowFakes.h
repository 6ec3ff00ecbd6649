#pragma once
// Stand-ins for the window a typing window opens on: it records what was asked, makes a
// typing window whose text a test types, and counts the window's ends.
#include "engine/modules/ISchematicControlParent.h"
#include "engine/modules/InPanelEdit.h"

#include <memory>
#include <thread>
#include <utility>
#include <vector>

struct WindowLog {
    std::vector<InPanelEditRequest> requests;
    int ends = 0;
    std::vector<std::pair<bool, bool>> endFlags;
    std::vector<std::thread::id> openingThreads;
};

// The typing window: it reports its first text as a change, as the system control does,
// and its destruction reports a second end, as the focus it loses does.
class FakeEditWindow : public IInPanelEditWindow {
public:
    FakeEditWindow(WindowLog& log, const InPanelEditRequest& request, IInPanelEditEvents* events)
        : m_log(log), m_events(events), text(request.text)
    {
    }
    bool Create() override
    {
        m_events->OnTextChanged();
        return true;
    }
    CString GetText() override { return text; }
    void EndEdit(bool tab, bool clickThrough) override
    {
        ++m_log.ends;
        m_log.endFlags.emplace_back(tab, clickThrough);
        m_events->OnEndEdit(false, false);
    }
    void Type(const char* typed)
    {
        text = typed;
        m_events->OnTextChanged();
    }
    void End(bool tab, bool clickThrough) { m_events->OnEndEdit(tab, clickThrough); }

private:
    WindowLog& m_log;
    IInPanelEditEvents* m_events;

public:
    CString text;
};

class FakeControlParent : public ISchematicControlParent {
public:
    bool ShowContextMenu(ITrackPopupMenu*, POINT, CMenu*) override { return false; }
    CWnd* GetHostWindow() override { return host; }
    std::unique_ptr<IInPanelEditWindow> CreateInPanelEdit(const InPanelEditRequest& request,
                                                          IInPanelEditEvents* events) override
    {
        log.requests.push_back(request);
        log.openingThreads.push_back(std::this_thread::get_id());
        auto window = std::make_unique<FakeEditWindow>(log, request, events);
        last = window.get();
        return window;
    }
    CWnd* host = nullptr;
    WindowLog log;
    FakeEditWindow* last = nullptr;
};

