/*
 * Holds what components share across one engine: loaded user libraries, the play state with its
 * listeners, and a queue of UI requests. Libraries are loaded on first use and cached by path,
 * under a lock of their own. Play state changes reach the transport components under the engine
 * lock. Requests are taken from the queue as a batch and run with the request lock released, so a
 * request may queue or cancel others; those that report they are not done return to the front of
 * the queue.
 */
#include "engine/synth/CEngineRegistry.h"

#include "engine/protocol/services/IPlayStateListener.h"
#include "engine/synth/IUserLibraryClient.h"

#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineLock.h"
#include "engine/protocol/services/EngineSeams.h"
#include "engine/events/ITimerCallback.h"
#include "engine/protocol/services/ProcessState.h"
#include "engine/protocol/TriggerLimit.h"
#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/MemoryDll.h"

#include <algorithm>
#include <ctime>

namespace {

// Where a library load would look for the path: an absolute path as it is, a relative
// one in the deliverable's folder; never the working directory.
bool ExistsWhereLoaderLooks(const CString& path)
{
    const std::string resolved = ResolveLibraryPath(path.GetString());
    return !resolved.empty() && resolved.front() == '/' && FileExists(CString(resolved.c_str()));
}

// The file name of the path in the deliverable's folder; empty while that is unknown.
CString BesideDeliverable(const CString& path)
{
    const CString folder = GetModuleFolder();
    return folder.IsEmpty() ? CString() : folder + "\\" + GetPathFileName(path);
}

// Removes each occurrence of the entry and does nothing when there is none. Only pointers leave
// the list; the objects are not deleted.
template <class T> void EraseAll(std::vector<T*>& list, T* entry)
{
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

} // namespace

CEngineRegistry::CEngineRegistry()
{
    SetTriggerLimitMode(GetOptions().triggerLimit);
    m_creationTime = int64_t(std::time(nullptr));
}

CEngineRegistry::~CEngineRegistry() = default;

void CEngineRegistry::SetTriggerLimitMode(int mode)
{
    m_triggerLimitMode = mode;
    // Mode 1 sets 1000 and 10; any other value, known or not, sets 20 and 1.
    if (mode == 1)
        SetTriggerLimits(1000, 10);
    else
        SetTriggerLimits(20, 1);
}

// ---- Libraries ---------------------------------------------------------------------------

void CEngineRegistry::CopyEmbeddedLibraries(const std::map<CString, MemoryDllModule*>& libraries)
{
    std::lock_guard lock(m_libraryLock);
    // Replaces the whole map. These entries carry a memory module and no system handle, which is
    // how ReleaseDll knows not to free them.
    m_libraries.clear();
    for (const auto& [name, module] : libraries)
        m_libraries[name] = Library{nullptr, module};
}

FARPROC CEngineRegistry::FindFunction(const Library& library, const char* function)
{
    if (!function)
        return nullptr;
    if (library.system)
        return GetProcAddress(library.system, function);
    if (library.memory)
        return reinterpret_cast<FARPROC>(GetMemoryDllProc(library.memory, function));
    return nullptr;
}

// In the deliverable run modes a path must have been stored through AddStoredDllPath before it may
// be loaded from disk. Embedded libraries are found in the map first and do not need this.
bool CEngineRegistry::MayLoad(const CString& path) const
{
    return !IsDeliverableRunMode() || m_storedPaths.count(path) != 0;
}

// A failed load is not remembered, so the next call tries again. The loaded flag tells a missing
// library from a missing function: with the library present and the function absent it is true
// while the result is null.
FARPROC CEngineRegistry::GetDllFunction(const CString& path, const char* function, bool* loaded)
{
    std::lock_guard lock(m_libraryLock);
    auto it = m_libraries.find(path);
    if (it == m_libraries.end() && MayLoad(path)) {
        HMODULE module = LoadLibraryA(path);
        const CString beside = BesideDeliverable(path);
        // The second attempt looks beside the deliverable, but the module is cached under the path
        // that was asked for, so later calls find it without searching.
        if (!module && IsDeliverableRunMode() && !beside.IsEmpty())
            module = LoadLibraryA(beside);
        if (module)
            it = m_libraries.emplace(path, Library{module, nullptr}).first;
    }
    const Library* library = it != m_libraries.end() ? &it->second : nullptr;
    const bool found = library && (library->system || library->memory);
    if (loaded)
        *loaded = found;
    return found ? FindFunction(*library, function) : nullptr;
}

// Answers from the cached library when there is one; otherwise the library is loaded just for the
// test and does not enter the map.
bool CEngineRegistry::ProbeDllFunction(const CString& path, const char* function)
{
    std::lock_guard lock(m_libraryLock);
    const auto it = m_libraries.find(path);
    if (it != m_libraries.end())
        return FindFunction(it->second, function) != nullptr;
    return MayLoad(path) && ProbeDllExport(path, function);
}

bool CEngineRegistry::DllFileFound(const CString& path)
{
    std::lock_guard lock(m_libraryLock);
    const auto it = m_libraries.find(path);
    if (it != m_libraries.end())
        return it->second.system || it->second.memory;
    return MayLoad(path) && DllFileExists(path);
}

void CEngineRegistry::AddStoredDllPath(const CString& path)
{
    std::lock_guard lock(m_libraryLock);
    m_storedPaths.insert(path);
}

bool CEngineRegistry::ReleaseDll(const CString& path, IUserLibraryClient* releasing)
{
    if (IsDeliverableRunMode())
        return false;
    std::lock_guard lock(m_libraryLock);
    auto it = m_libraries.find(path);
    if (it == m_libraries.end())
        return false;
    // Copied because the erase destroys the map's entry, while the handle is still needed to free
    // the library at the end.
    const Library library = it->second;
    m_libraries.erase(it);
    // The other users drop what they cached first: each waits for a call of its own in
    // progress, so no code of the library runs or is called once it is freed. A reset may
    // fire outputs that join or leave clients.
    const std::vector<IUserLibraryClient*> clients = m_libraryClients;
    // Walks a copy, as a reset may change the real list, and looks each client up again before the
    // call. If resetting A removes B, B is still in the copy but is skipped. The releasing client
    // is left out.
    for (IUserLibraryClient* client : clients)
        if (client != releasing &&
            std::find(m_libraryClients.begin(), m_libraryClients.end(), client) != m_libraryClients.end() &&
            client->GetLibraryPath() == path)
            client->ResetOutputs();
    // Libraries loaded from memory belong to the process's map, which other engines
    // share: only what the registry loaded itself is freed.
    if (library.system)
        FreeLibrary(library.system);
    return false;
}

// Null and repeated clients are ignored, so one RemoveLibraryClient undoes any number of adds.
void CEngineRegistry::AddLibraryClient(IUserLibraryClient* client)
{
    std::lock_guard lock(m_libraryLock);
    if (client && std::find(m_libraryClients.begin(), m_libraryClients.end(), client) == m_libraryClients.end())
        m_libraryClients.push_back(client);
}

void CEngineRegistry::RemoveLibraryClient(IUserLibraryClient* client)
{
    std::lock_guard lock(m_libraryLock);
    EraseAll(m_libraryClients, client);
}

// Loading runs the library's own start code, even though it is released again before the return.
// DllFileExists answers without loading.
bool ProbeDllExport(const CString& path, const char* function)
{
    HMODULE module = LoadLibraryA(path);
    if (!module && IsDeliverableRunMode())
        module = LoadLibraryA(GetPathFileName(path));
    if (!module)
        return false;
    const bool found = GetProcAddress(module, function) != nullptr;
    FreeLibrary(module);
    return found;
}

bool DllFileExists(const CString& path)
{
    if (ExistsWhereLoaderLooks(path))
        return true;
    const CString beside = BesideDeliverable(path);
    return IsDeliverableRunMode() && !beside.IsEmpty() && ExistsWhereLoaderLooks(beside);
}

// ---- Play state --------------------------------------------------------------------------

void CEngineRegistry::SetPlaying(bool playing)
{
    EngineLockScope lock;
    // Setting the state it already has does nothing, so listeners hear only real changes. The new
    // state is stored before they are called, so one that reads it back sees the new value.
    if (playing == m_playing.load(std::memory_order_relaxed))
        return;
    m_playing.store(playing, std::memory_order_release);
    m_dspResetDone = false;
    for (IPlayStateListener* component : m_transportComponents)
        component->OnPlayStateChanged(playing);
}

void CEngineRegistry::UpdateRegisteredComponents()
{
    EngineLockScope lock;
    // A component's trigger may change the list.
    const std::vector<IPlayStateListener*> components = m_transportComponents;
    // Walks a copy and checks it against the real list: a component removed by an earlier one is
    // not called, and one added during the walk waits for the next update.
    for (IPlayStateListener* component : components)
        if (std::find(m_transportComponents.begin(), m_transportComponents.end(), component) !=
            m_transportComponents.end())
            component->OnDspReset();
}

void CEngineRegistry::AddTransportComponent(IPlayStateListener* component)
{
    EngineLockScope lock;
    if (component && std::find(m_transportComponents.begin(), m_transportComponents.end(), component) ==
                         m_transportComponents.end())
        m_transportComponents.push_back(component);
}

void CEngineRegistry::RemoveTransportComponent(IPlayStateListener* component)
{
    EngineLockScope lock;
    EraseAll(m_transportComponents, component);
}

// ---- Pending UI requests ---------------------------------------------------------------

bool CEngineRegistry::QueueUiRequest(ITimerCallback* request)
{
    if (!request)
        return false;
    // Only the pointer is stored, so the request must live until it has run to completion or been
    // cancelled. A request queued twice runs twice.
    std::lock_guard lock(m_requestLock);
    m_requests.push_back(request);
    return true;
}

// Called with the request lock held. Batch slots are set to null, not erased, because
// ServiceUiRequests walks the batch by index and would otherwise skip an entry. The flag keeps a
// running request from being queued again when it reports that it is not done.
void CEngineRegistry::TakeOutOfRun(ITimerCallback* request)
{
    std::replace(m_batch.begin(), m_batch.end(), request, static_cast<ITimerCallback*>(nullptr));
    EraseAll(m_notDone, request);
    if (m_running == request)
        m_runningCancelled = true;
}

bool CEngineRegistry::CancelUiRequest(ITimerCallback* request)
{
    if (!request)
        return false;
    std::unique_lock lock(m_requestLock);
    m_requests.remove(request);
    TakeOutOfRun(request);
    // Waits until a run on another thread has ended, so the caller may destroy the request
    // afterwards. A request that cancels itself from within Run must not wait, as it would be
    // waiting for its own return.
    if (m_running == request && m_runningThread != std::this_thread::get_id())
        m_requestRunEnded.wait(lock, [&] { return m_running != request; });
    return true;
}

void CEngineRegistry::ServiceUiRequests()
{
    std::unique_lock lock(m_requestLock);
    // A call made from within a request, or by a second thread during a run, returns at once; the
    // batch and the running marker serve one run at a time.
    if (m_servicing)
        return;
    m_servicing = true;
    m_batch.assign(m_requests.begin(), m_requests.end());
    m_requests.clear();
    for (size_t i = 0; i < m_batch.size(); ++i) {
        ITimerCallback* request = m_batch[i];
        if (!request)
            continue;
        m_batch[i] = nullptr;
        m_running = request;
        m_runningCancelled = false;
        m_runningThread = std::this_thread::get_id();
        // Run is called without the lock, so requests can use this class themselves. New ones go
        // into the emptied queue and wait for the next call, which keeps this loop finite.
        lock.unlock();
        bool done = true;
        try {
            done = request->Run();
        } catch (...) {
            // A request that fails is dropped; the ones after it still run.
        }
        lock.lock();
        if (!done && !m_runningCancelled)
            m_notDone.push_back(request);
        m_running = nullptr;
        m_requestRunEnded.notify_all();
    }
    // Unfinished requests go before those queued meanwhile. If A and B run, A is not done and B
    // queues C, the queue ends as A, C.
    m_requests.insert(m_requests.begin(), m_notDone.begin(), m_notDone.end());
    m_notDone.clear();
    m_batch.clear();
    m_servicing = false;
}

int CEngineRegistry::GetQueuedUiRequestCount()
{
    // Counts the waiting queue only; during a run, the rest of the batch is not included.
    std::lock_guard lock(m_requestLock);
    return int(m_requests.size());
}
