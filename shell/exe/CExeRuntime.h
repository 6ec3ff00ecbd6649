#pragma once
// The executable runtime: the engine built from the schematic appended to the program's
// own file, its module's panel shown in a top-level window of the header's title, size
// and background, and the window hook components ask for full screen, a zoom or the end.
// The schematic's own audio-device components play; no host renders blocks. Run ends
// once the window closes or quit is asked, from whichever thread.
#include "engine/protocol/services/ExecutableWindowHook.h"
#include "shell/ExecutableHeader.h"
#include "shell/plugin/CPluginCore.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class CExeFrame;
class CVstEditorBase;

class CExeRuntime : public CPluginCore, public IExecutableWindowHook {
public:
    CExeRuntime();
    ~CExeRuntime() override;

    // Builds the engine, opens the window and waits for the end; the window and the
    // engine are gone when it returns. False when the window could not be opened.
    bool Run();

    const ExecutableHeader& Header() const { return m_header; }
    const ExecutableBackground& Background() const { return m_background; }

    // ---- IExecutableWindowHook --------------------------------------------------------
    void ToggleFullScreen() override;
    // A factor of the size the window opened at; a factor that is not positive changes
    // nothing.
    void SetZoom(float zoom) override;
    void Quit() override;

protected:
    ProductHead ReadProductHead(CArchive& ar) override;
    void HostBeginEdit(uint32_t) override {}
    void HostPerformEdit(uint32_t, double) override {}
    void HostEndEdit(uint32_t) override {}
    void HostRestart(Restart) override {}

private:
    // The background after the body of the process-wide schematic: its last three bytes.
    static ExecutableBackground ReadBackground();
    bool OpenWindow();
    void CloseWindow();
    void WaitForQuit();

    ExecutableHeader m_header;
    ExecutableBackground m_background;
    // The pixels per grid unit the window opened at, which the window's zoom factors scale.
    float m_openingZoom = 8.0f;
    std::unique_ptr<CExeFrame> m_frame;
    std::unique_ptr<CVstEditorBase> m_view;
    std::mutex m_quitLock;
    std::condition_variable m_quitSignal;
    bool m_quit = false;
};
