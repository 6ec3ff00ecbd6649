#pragma once
// A front-panel drop list in a panel that appears in a stand-in window at 8 pixels a grid
// unit, with value sources on its inputs and probes on its outputs. The window records
// each menu it is asked to show and answers the command a test chooses, as the schematic
// window does: the handler hears it before the showing returns.
#include "components/gui/window/CInstGuiDropList.h"
#include "engine/protocol/CConnectorOut.h"
#include "tests/components/gui/TestValueSource.h"
#include "tests/ruby/component/PanelWindowFakes.h"
#include "tests/support/EngineBench.h"
#include "tests/support/TestComponents.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

constexpr int kDropList = 237;
constexpr int kDropPanel = 9411;
constexpr int kDropProbe = 9412;

// A menu as shown, with its submenus: "text" for commands, "[text]" for titles followed
// by their items and "]", "-" for separators; flags and ids kept beside.
struct ShownMenu {
    std::vector<std::string> items;
    std::vector<UINT> flags, ids;
    void Take(const CMenu& menu, int depth = 0)
    {
        for (const CMenu::Item& item : menu.Items()) {
            flags.push_back(item.flags);
            ids.push_back(item.id);
            if (item.flags & MF_POPUP) {
                items.push_back("[" + item.text);
                Take(*item.submenu, depth + 1);
                items.push_back("]");
            } else {
                items.push_back(item.flags & MF_SEPARATOR ? std::string("-") : item.text);
            }
        }
    }
};

class MenuWindow : public ISchematicControlParent {
public:
    bool ShowContextMenu(ITrackPopupMenu* handler, POINT clientPoint, CMenu* popup) override
    {
        shows.push_back({});
        if (popup)
            shows.back().Take(*popup);
        points.push_back(clientPoint);
        threads.push_back(std::this_thread::get_id());
        if (whileUp)
            whileUp();
        if (choose == 0 || !popup || !popup->IsChoosable(choose))
            return false;
        handler->OnPopupMenuCommand(int(choose) - 64000);
        return true;
    }
    CWnd* GetHostWindow() override { return nullptr; }

    UINT choose = 0;
    std::function<void()> whileUp; // work the menu's loop runs
    std::vector<ShownMenu> shows;
    std::vector<POINT> points;
    std::vector<std::thread::id> threads;
};

class DropListBench {
public:
    DropListBench()
    {
        bench.Catalogue().Define(kDropList, {ctView, ctFloat, ctFloat, ctString, ctTrigger, ctInt, ctString},
                                 {ctString, ctInt, ctInt});
        bench.Catalogue().Define(kDropPanel, {}, {ctView});
        bench.Catalogue().Define(kTestSource, {}, {ctArea});
        bench.Catalogue().Define(kDropProbe, {ctTrigger}, {});
        panel = bench.Make<CPanelSource>(kDropPanel);
        panel->window = &window;
        panel->scale = 8;
        list = bench.Make<CInstGuiDropList>(kDropList);
        Link(panel, 0, list, 0);
        for (int input : {1, 2, 3, 6}) {
            sources[input] = bench.Make<CTestValueSource>(kTestSource);
            Link(sources[input], 0, list, input);
        }
        for (int output : {0, 1}) {
            probes[output] = bench.Make<CProbeInst>(kDropProbe);
            Link(list, output, probes[output], 0);
        }
    }
    // Input 5 linked to a source holding the value.
    void LinkIndex(int value)
    {
        if (!sources[5]) {
            sources[5] = bench.Make<CTestValueSource>(kTestSource);
            Link(sources[5], 0, list, 5);
        }
        sources[5]->number = float(value);
    }
    void SetEntries(const char* text)
    {
        sources[3]->text = text;
        list->L2R_TriggerId(list->NextTriggerId(), 3);
    }
    void Open() { list->L2R_TriggerId(list->NextTriggerId(), 4); }
    CString Text() { return list->R2L_GetString(list->NextTriggerId(), 0); }
    int Int(int output) { return list->R2L_GetInt(list->NextTriggerId(), int16_t(output)); }
    size_t Fired() const { return probes[0]->triggers.size() + probes[1]->triggers.size(); }

    EngineBench bench;
    MenuWindow window;
    CPanelSource* panel = nullptr;
    CInstGuiDropList* list = nullptr;
    CTestValueSource* sources[7] = {};
    CProbeInst* probes[2] = {};
};
