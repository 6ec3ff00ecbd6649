/*
 * Runs the editor from command-line arguments to an exit status. The options choose between two
 * modes: an interactive run starts the UI thread and sleeps until a signal arrives, any other run
 * installs the script's clock and plays the script on the calling thread. EditorRun owns what a
 * run needs, and its steps build on each other: inputs are read, then the window layer, engine,
 * document and frame are made, then the script drives them and the outputs are written. Failures
 * travel up as EditorExit and become a message and a status in RunEditorProgram.
 */
#include "tools/editor/EditorProgram.h"

#include "base/RunMode.h"
#include "catalogue/ComponentFactory.h"
#include "catalogue/all/AllComponentClasses.h"
#include "components/gui/SymbolGlyphDrawing.h"
#include "engine/events/CTimedEventScheduler.h"
#include "engine/synth/CSynth.h"
#include "platform/win/DebugLog.h"
#include "platform/win/UiLock.h"
#include "platform/win/UiThread.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowLayer.h"
#include "shell/PluginStartup.h"
#include "toolbox/codeeditor/MultiLineEditorFactory.h"
#include "tools/editor/EditorAnswers.h"
#include "tools/editor/EditorClock.h"
#include "tools/editor/EditorDocument.h"
#include "tools/editor/EditorExit.h"
#include "tools/editor/EditorFrame.h"
#include "tools/editor/EditorInput.h"
#include "tools/editor/EditorLog.h"
#include "tools/editor/EditorOptions.h"
#include "tools/editor/EditorPlayer.h"
#include "tools/editor/EditorRecoverySaver.h"
#include "tools/editor/EditorToolbox.h"
#include "tools/editor/HeadlessKeyboard.h"
#include "tools/editor/ScriptedAnswers.h"
#include "tools/hostcommon/EditorScript.h"
#include "tools/hostcommon/HostFiles.h"
#include "tools/hostcommon/WindowPicture.h"
// The export commands the editor offers on a module.
#include "toolbox/export/ExportCommands.h"

#include <csignal>
#include <memory>
#include <mutex>

namespace {

// Turns a failed read into the file status, so callers can keep the bad-input status for text that
// was read but does not parse. The second argument names the file's role in the message.
std::string ReadText(const std::string& path, const char* what)
{
    try {
        const std::vector<uint8_t> bytes = ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const HostError&) {
        throw EditorExit(kEditorExitFile, path + ": the " + std::string(what) + " cannot be read");
    }
}

// The clock outlives every thread that may still read it at exit.
EditorClock& ProcessClock()
{
    // Made with new and never deleted: a plain static object would be destroyed during exit.
    static EditorClock* clock = new EditorClock;
    return *clock;
}

// Registers the component classes and the catalogue, and starts as the deliverables do
// (run mode 0, the editor).
void StartEngineServices()
{
    // Registration happens once per process, while the globals after it are set on every call. If
    // a step throws, call_once leaves the flag unset and the next call repeats the whole list.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterAllComponentClasses();
        InstallExportCommands();
        // The components' symbols are drawn, and measured while the catalogue is built, by
        // the drawing layer: without it the schematic shows links and no component boxes.
        InstallSymbolGlyphDrawing();
        InstallComponentCatalogue();
        InstallMultiLineEditorFactory();
    });
    InitPluginGlobals(kRunModeEditor);
}

// Everything a run holds, torn down in reverse: the frame before the engine.
struct EditorRun {
    explicit EditorRun(const EditorOptions& o) : options(o) {}
    // A reference, so the options must outlive the run; Run declares them first.
    const EditorOptions& options;
    EditorLog log;
    std::vector<ScriptLine> script;
    std::unique_ptr<ScriptedAnswers> answers;
    EditorDocument document;
    // Keeps a reference to the document, and the frame is given its raw pointer. Its place between
    // the two makes it outlive the frame and go before the document.
    std::unique_ptr<EditorRecoverySaver> recovery;
    std::unique_ptr<CSynth> synth;
    std::unique_ptr<EditorFrame> frame;
    std::unique_ptr<EditorToolbox> toolbox;
    std::unique_ptr<EditorInput> input;

    ~EditorRun()
    {
        // The hook captures this object and writes to its log, so it goes first. The toolbox
        // follows while the frame's view, to which it is attached, still exists. The frame is null
        // when Open threw before making it.
        SetDebugLogHook({});
        toolbox.reset();
        if (frame)
            frame->Close();
        frame.reset();
        synth.reset();
    }

    void ReadInputs()
    {
        if (!options.script.empty()) {
            try {
                script = ParseEditorScript(ReadText(options.script, "script"));
            } catch (const ScriptError& e) {
                // An unreadable script has already left ReadText as EditorExit; what is caught
                // here is a parse error.
                throw EditorExit(kEditorExitBadInput, options.script + ": " + e.what());
            }
        }
        std::vector<DialogAnswer> parsed;
        if (!options.answers.empty()) {
            try {
                parsed = ParseEditorAnswers(ReadText(options.answers, "answers file"));
            } catch (const EditorExit&) {
                throw;
            } catch (const HostError& e) {
                throw EditorExit(kEditorExitBadInput, options.answers + ": " + e.what());
            }
        }
        // Opened after both parses, so input that does not parse leaves the log file untouched.
        if (!options.log.empty())
            log.Open(options.log);
        // Made even without an answers file, with an empty list, because Open and Play dereference
        // it.
        answers = std::make_unique<ScriptedAnswers>(std::move(parsed), log);
    }

    // The headless branch never asks for a display. Later code casts the backend to
    // HeadlessBackend on the strength of the same option, so both must keep following it.
    WindowLayer& Layer()
    {
        if (options.headless) {
            MapUsKeyboard(WindowLayer::UseHeadless());
            return *WindowLayer::Existing();
        }
        WindowLayer* layer = WindowLayer::Get();
        if (!layer)
            throw EditorExit(kEditorExitBadInput, "no X display (is DISPLAY set?); --headless runs without one");
        return *layer;
    }

    // Order matters: the layer comes before any window, the component classes before the document
    // is loaded, and the answers and debug hook before the steps that may need them. The engine
    // precedes the document and frame, which are both given it.
    void Open(bool virtualTime)
    {
        WindowLayer& layer = Layer();
        StartEngineServices();
        answers->Install();
        SetDebugLogHook([this](const char* text) {
            // Null text is logged as an empty line, and trailing line breaks are dropped one by
            // one: "ready\r\n" becomes "ready".
            std::string line = text ? text : "";
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            log.Line("debug " + EditorLog::Quote(line));
        });
        synth = std::make_unique<CSynth>();
        if (virtualTime) {
            // The scheduler's timer path runs on the script's time, not on its own thread.
            synth->GetScheduler()->StopTimer();
            // Set only after the scheduler's own timer has stopped, so that the two do not both
            // drive it.
            ProcessClock().SetTick([this] { synth->GetScheduler()->RunTimerTick(); });
        }
        document.Load(options.schematic, *synth);
        recovery = std::make_unique<EditorRecoverySaver>(document, options.schematic);
        frame = std::make_unique<EditorFrame>(log);
        if (!frame->Open(*synth, options.width, options.height, recovery.get(), options.pathBar))
            throw EditorExit(kEditorExitFile, "the editor's window could not be made");
        frame->View().SetDocumentPath(options.schematic.c_str());
        if (options.toolbox)
            OpenToolbox(virtualTime);
        SyncAndDispatch();
        if (options.headless)
            input = MakeHeadlessInput(static_cast<HeadlessBackend&>(layer.Backend()));
        else if (virtualTime)
            input = MakeXTestInput();
        // An interactive run on a display leaves the input null, since only Play dereferences it.
        if (virtualTime && !input)
            throw EditorExit(kEditorExitBadInput, "the X display has no XTest extension");
    }

    // Right of the frame, as high. In the script's time the loading steps run before its
    // first line, each on its timer tick.
    void OpenToolbox(bool virtualTime)
    {
        toolbox = std::make_unique<EditorToolbox>();
        // With a frame 1200 wide and 800 high this spans x from 1200 to 1200 + kWidth and y from 0
        // to 800.
        const RECT screen{options.width, 0, options.width + EditorToolbox::kWidth, options.height};
        if (!toolbox->Open(frame->View(), screen))
            throw EditorExit(kEditorExitFile, "the toolbox's window could not be made");
        // Gives the keyboard to the schematic view, so that the script's first keys go there and
        // not to the toolbox.
        frame->View().SetFocus();
        if (!virtualTime)
            return;
        // The load timer fires as the clock advances, and each firing runs one loading step. The
        // bound allows 1001 advances, for ticks 0 to 1000, before giving up.
        for (int ticks = 0; toolbox->IsLoading(); ++ticks) {
            if (ticks > 1000)
                throw EditorExit(kEditorExitFile, "the toolbox did not finish loading");
            ProcessClock().Advance(EditorClock::kTickMs);
        }
    }

    void WritePicture(const std::string& path) { WriteWindowPng(*frame, path); }

    void WriteWindowPng(const CWnd& window, const std::string& path)
    {
        // A client rectangle starts at 0,0, so its right and bottom are the width and height.
        const RECT r = window.GetClientRect();
        try {
            if (options.headless) {
                auto& backend = static_cast<HeadlessBackend&>(WindowLayer::Existing()->Backend());
                WritePicturePng(backend.Picture(window.Native()), r.right, r.bottom, path);
                return;
            }
            HostDisplay display = OpenHostDisplay();
            if (!display)
                throw HostError(path + ": the X display is gone");
            WriteWindowPicture(display.get(), window.Native(), r.right, r.bottom, path);
        } catch (const EditorExit&) {
            throw;
        } catch (const HostError& e) {
            throw EditorExit(kEditorExitFile, e.what());
        }
    }

    // The headless path needs a size and the display path the four edges: an area from 100,50 to
    // 300,200 is written as 200 by 150 pixels.
    void WriteScreenPicture(const std::string& path, const RECT& area)
    {
        try {
            if (options.headless) {
                auto& backend = static_cast<HeadlessBackend&>(WindowLayer::Existing()->Backend());
                WritePicturePng(backend.ScreenPicture(area), area.Width(), area.Height(), path);
                return;
            }
            HostDisplay display = OpenHostDisplay();
            if (!display)
                throw HostError(path + ": the X display is gone");
            WriteScreenArea(display.get(), area.left, area.top, area.right, area.bottom, path);
        } catch (const EditorExit&) {
            throw;
        } catch (const HostError& e) {
            throw EditorExit(kEditorExitFile, e.what());
        }
    }

    void Play()
    {
        // Filled by position, so the order must match the fields of EditorPlayerParts. Frame and
        // input are dereferenced here, which is why Open must have succeeded in virtual time.
        EditorPlayerParts parts{*frame,   *input,   WindowLayer::Existing()->Backend(),
                                ProcessClock(), *answers, log, document,
                                [this](const std::string& path) { WritePicture(path); },
                                [this](const std::string& path, const RECT& area) { WriteScreenPicture(path, area); },
                                toolbox ? &toolbox->Window() : nullptr};
        EditorPlayer player(parts);
        // Logs the starting state before the first line can change it.
        player.Observe();
        player.Play(script);
        // Comes before the outputs, so a run that fails over leftover answers writes none of them.
        player.Finish();
        if (!options.save.empty())
            document.Save(options.save);
        if (!options.png.empty())
            WritePicture(options.png);
        if (!options.toolboxPng.empty())
            WriteWindowPng(*toolbox, options.toolboxPng);
    }
};

// Without a script or outputs the window stays until the program is asked to end.
void RunInteractive()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // Blocked before the UI thread starts, because a new thread inherits the mask. Otherwise a
    // signal could end the process by its default action, without sigwait seeing it or the run
    // being torn down.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Run holds the UI lock here, and the UI thread could not work while this thread sleeps with
    // it. The same depth is taken back afterwards, as the teardown and the guard in Run expect the
    // lock held.
    const unsigned depth = UiLock().ReleaseAll();
    UiThread::Start();
    int received = 0;
    sigwait(&signals, &received);
    UiLock().Reacquire(depth);
}

int Run(const std::vector<std::string>& arguments)
{
    const EditorOptions options = ParseEditorOptions(arguments);
    const bool virtualTime = !options.Interactive();
    // Installed before the run is built, so that whatever reads the time sees the script's clock
    // from the start.
    if (virtualTime)
        SetClock(&ProcessClock());
    // Declared before the run, so the windows and engine are torn down with the lock still held.
    UiLockGuard ui;
    EditorRun run(options);
    run.ReadInputs();
    run.Open(virtualTime);
    if (virtualTime)
        run.Play();
    else
        RunInteractive();
    return kEditorExitOk;
}

} // namespace

// Only EditorExit carries a status of its own; other exceptions end with the file status after
// their message.
int RunEditorProgram(const std::vector<std::string>& arguments, std::ostream& err)
{
    try {
        return Run(arguments);
    } catch (const EditorExit& e) {
        err << "corvane_editor: " << e.what() << '\n';
        return e.Code();
    } catch (const std::exception& e) {
        err << "corvane_editor: " << e.what() << '\n';
    } catch (...) {
        err << "corvane_editor: an unknown failure\n";
    }
    return kEditorExitFile;
}
