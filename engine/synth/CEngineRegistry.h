#pragma once
// The engine registry: the engine-wide services and state that belong to no component.
// The user libraries loaded for the engine's components and the lookup of their
// functions; the trigger-limit mode, which sets the process-wide limits of links; the
// host's play state and the components that follow it; the pending UI requests that the
// schematic window's timer runs; and the flags through which a load or an export holds
// back other work. The engine makes it in its constructor and deletes it in its
// destructor.
#include "engine/protocol/ProtocolTypes.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/Library.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class IPlayStateListener;
class ITimerCallback;
class IUserLibraryClient;
struct MemoryDllModule;

class CEngineRegistry {
public:
    // Empty containers; the trigger-limit mode of the setting "Trigger Limit"; the flags
    // cleared; the creation time now.
    CEngineRegistry();
    // Libraries left in the map are not freed; takes no lock.
    ~CEngineRegistry();
    CEngineRegistry(const CEngineRegistry&) = delete;
    CEngineRegistry& operator=(const CEngineRegistry&) = delete;

    // ---- Trigger limit ---------------------------------------------------------------
    // Stores the mode and sets the process-wide limits of links: mode 1 gives the limit
    // 1000 and the margin 10, any other mode 20 and 1.
    void SetTriggerLimitMode(int mode);
    int GetTriggerLimitMode() const { return m_triggerLimitMode; }

    // ---- Libraries ---------------------------------------------------------------------
    // The map becomes a copy of the process's embedded libraries (a null module is one
    // that failed to load), as a plug-in instance does before it reads its schematic.
    void CopyEmbeddedLibraries(const std::map<CString, MemoryDllModule*>& libraries);
    // The function of a library by the exact path the schematic gives: a path not in the
    // map is loaded and, on success, kept; in the exported executable and the plug-ins a
    // failed load is tried once more with the file name in the deliverable's folder. A
    // failure is not kept, so the next call tries again. *loaded answers whether the
    // library was there; null for a missing library or function.
    // Loading runs the library's constructors, so the exported executable and the
    // plug-ins load only a path of the map or one a schematic's records stored
    // (AddStoredDllPath); any other path is not found and nothing is loaded.
    FARPROC GetDllFunction(const CString& path, const char* function, bool* loaded);
    // Whether the library at the path exports the function: from the map when it holds
    // the path, else by loading and freeing it again (ProbeDllExport) where a load is
    // allowed as above; false where it is not.
    bool ProbeDllFunction(const CString& path, const char* function);
    // Whether the path names a library of the map, or an existing file (DllFileExists)
    // where a load is allowed as above.
    bool DllFileFound(const CString& path);
    // A path a component read from the schematic: the deliverables may load it.
    void AddStoredDllPath(const CString& path);
    // In the editor: frees a library the registry loaded, forgets it and resets the
    // outputs of every other joined client that uses the path; nothing in the exported
    // executable and the plug-ins. Always false.
    bool ReleaseDll(const CString& path, IUserLibraryClient* releasing);
    // The components told when a library they use is released; joining twice does
    // nothing, leaving removes the entry.
    void AddLibraryClient(IUserLibraryClient* client);
    void RemoveLibraryClient(IUserLibraryClient* client);

    // ---- Play state ----------------------------------------------------------------------
    // Under the engine lock: a change is stored, clears the DSP-reset mark and tells each
    // listed component, without allocating (audio thread).
    void SetPlaying(bool playing);
    bool IsPlaying() const { return m_playing.load(std::memory_order_acquire); }
    // Under the engine lock: every listed component hears of the DSP reset.
    void UpdateRegisteredComponents();
    // Under the engine lock, so that the audio thread's walk never sees the list change;
    // adding appends unless listed, removing erases every entry.
    void AddTransportComponent(IPlayStateListener* component);
    void RemoveTransportComponent(IPlayStateListener* component);

    // ---- Pending UI requests ---------------------------------------------------------
    // Appends; a request may be queued more than once. False for null.
    bool QueueUiRequest(ITimerCallback* request);
    // Removes every entry of the request, also those of a batch being run that have not
    // run yet. From another thread than the one running it, waits until a run of this
    // request in progress has ended, so the caller may delete it afterwards. False for
    // null.
    bool CancelUiRequest(ITimerCallback* request);
    // The schematic window's timer: runs the queued requests in order, outside the lock
    // (a request may queue or cancel requests); those that answer "not done" go back
    // ahead of the requests queued meanwhile. A call made while requests run does
    // nothing.
    void ServiceUiRequests();
    int GetQueuedUiRequestCount();

    // ---- State read and written by the engine, the load and the editor ---------------
    int m_rubyComponentCount = 0;
    CMutex m_lock; // guards the engine's pending repaints, m_pendingRects and m_audioRepaints
    bool m_loading = false;   // set while the schematic's root module loads
    bool m_dspResetDone = false;
    bool m_counting = false;  // set while statistics are gathered or edit hooks run
    bool m_exporting = false;
    int64_t m_creationTime = 0; // seconds since 1970
    // Set while a preset manager applies a program; read on any thread.
    std::atomic<bool> m_programLoad{false};
    std::map<CInst*, std::vector<Gdiplus::RectF>> m_pendingRects;
    // Repaints asked for inside audio blocks, recorded in fixed room so that the audio
    // thread allocates nothing; once the room is full the whole window is repainted.
    static constexpr size_t kAudioRepaintRoom = 256;
    CInst* m_audioRepaints[kAudioRepaintRoom] = {};
    size_t m_audioRepaintCount = 0;
    bool m_audioRepaintsOverflowed = false;
    // The two components the editor remembers for a module's focus search.
    CInst* m_focusComponent = nullptr;
    CInst* m_secondFocusComponent = nullptr;
    // The editor's Tab walks: the wireless component whose partners are followed and the
    // partner reached; the synchronised module copy reached, its place in the cycle
    // (0 where the cycling began) and the number of copies.
    CInst* traceSource = nullptr;
    CInst* traceCurrent = nullptr;
    CInst* syncCycleItem = nullptr;
    int syncCycleIndex = 0;
    int syncCycleCount = 0;
    // The distinct kinds of components the editor last gathered from a set.
    std::vector<CInst*> distinctKinds;

private:
    // A library of the map: loaded by the system or from memory; both null for an
    // embedded library that failed to load.
    struct Library {
        HMODULE system = nullptr;
        MemoryDllModule* memory = nullptr;
    };

    static FARPROC FindFunction(const Library& library, const char* function);
    bool MayLoad(const CString& path) const;
    void TakeOutOfRun(ITimerCallback* request);

    int m_triggerLimitMode = 0;
    std::vector<IPlayStateListener*> m_transportComponents; // under the engine lock
    // The libraries, the stored paths and the clients; recursive because a client told of
    // a release may fire outputs that look a function up again.
    mutable std::recursive_mutex m_libraryLock;
    std::map<CString, Library> m_libraries;
    std::set<CString> m_storedPaths;
    std::vector<IUserLibraryClient*> m_libraryClients;
    std::atomic<bool> m_playing{false}; // written on the audio thread, read on the UI thread

    std::mutex m_requestLock;
    std::condition_variable m_requestRunEnded;
    std::list<ITimerCallback*> m_requests;
    // The run in progress: the entries taken out of the list (null once run or cancelled),
    // those that answered "not done", and the one running now.
    bool m_servicing = false;
    std::vector<ITimerCallback*> m_batch;
    std::vector<ITimerCallback*> m_notDone;
    ITimerCallback* m_running = nullptr;
    bool m_runningCancelled = false;
    std::thread::id m_runningThread;
};

// Whether the library at the path loads and exports the function; in the exported
// executable and the plug-ins the file name alone is tried as well (the deliverable's
// folder, then the loader's search). The library is freed
// again and no engine's map is touched.
bool ProbeDllExport(const CString& path, const char* function);
// Whether the path names an existing file where a library load would look for it (an
// absolute path as it is, a relative one in the deliverable's folder); in the exported
// executable and the plug-ins the file name alone is tried there as well.
bool DllFileExists(const CString& path);
