/*
 * Keeps one process-wide clipboard session that runs from Open to Close. Before Empty, reads go to
 * the backend of the window layer. After it, sets gather in a pending map, reads are answered from
 * that map, and Close hands the whole map to the backend at once. The table of registered format
 * names is separate from the session and has its own mutex, so registering needs no open
 * clipboard.
 */
#include "platform/window/Clipboard.h"

#include "platform/window/WindowLayer.h"

#include <mutex>

namespace {

// Both maps change together under the mutex. Entries are never removed, and RegisterFormat relies
// on that when it derives a new id from the size.
struct RegisteredFormats {
    std::mutex mutex;
    std::map<std::string, UINT> ids;
    std::map<UINT, std::string> names;
};

RegisteredFormats& Registered()
{
    static RegisteredFormats* formats = new RegisteredFormats; // never destroyed: any thread, until exit
    return *formats;
}

std::string NameOf(UINT format)
{
    if (format == CF_BITMAP)
        return kImagePngTarget;
    // Ids below the named range, CF_TEXT among them, yield an empty name, which Known reads as
    // unregistered.
    if (format < kFirstNamedClipboardFormat)
        return {};
    RegisteredFormats& r = Registered();
    std::lock_guard lock(r.mutex);
    const auto it = r.names.find(format);
    return it == r.names.end() ? std::string() : it->second;
}

// CF_TEXT is tested by itself because it has no name.
bool Known(UINT format) { return format == CF_TEXT || !NameOf(format).empty(); }

// What one Open .. Close holds. The system's clipboard is one per process.
struct OpenState {
    bool open = false;
    bool emptied = false;
    std::map<UINT, ClipboardFormat> pending;
};

// A count rather than a flag, so nested scopes stay in force until the outermost one ends.
thread_local int t_readsKeepingUiLock = 0;

OpenState& State()
{
    static OpenState state;
    return state;
}

ClipboardBackend* Backend()
{
    WindowLayer* layer = WindowLayer::Existing();
    return layer ? layer->Backend().Clipboard() : nullptr;
}

} // namespace

bool Clipboard::Open()
{
    OpenState& s = State();
    if (s.open || !Backend())
        return false;
    s = OpenState{};
    s.open = true;
    return true;
}

bool Clipboard::Empty()
{
    OpenState& s = State();
    if (!s.open)
        return false;
    // The backend hears nothing yet: what another owner offers stays in place until Close.
    s.emptied = true;
    s.pending.clear();
    return true;
}

bool Clipboard::Set(UINT format, std::string data)
{
    OpenState& s = State();
    if (!s.open || !s.emptied || !Known(format))
        return false;
    // Setting a format again before Close replaces its earlier data.
    s.pending[format] = ClipboardFormat{NameOf(format), std::move(data)};
    return true;
}

std::optional<std::string> Clipboard::Get(UINT format)
{
    OpenState& s = State();
    if (!s.open || !Known(format))
        return std::nullopt;
    if (s.emptied) {
        const auto it = s.pending.find(format);
        // Returns a copy, since Close still has to publish the pending data.
        return it == s.pending.end() ? std::nullopt : std::optional<std::string>(it->second.data);
    }
    ClipboardBackend* backend = Backend();
    return backend ? backend->Read(format, NameOf(format)) : std::nullopt;
}

bool Clipboard::IsFormatAvailable(UINT format)
{
    if (!Known(format))
        return false;
    // Unlike Get, this also answers when the clipboard is not open, by asking the backend.
    OpenState& s = State();
    if (s.open && s.emptied)
        return s.pending.count(format) != 0;
    ClipboardBackend* backend = Backend();
    return backend && backend->Offers(format, NameOf(format));
}

UINT Clipboard::RegisterFormat(const std::string& name)
{
    if (name.empty())
        return 0;
    RegisteredFormats& r = Registered();
    std::lock_guard lock(r.mutex);
    // The id is computed before the insertion: the first name gets 0xC000, the second 0xC001. For
    // a name already present emplace adds nothing and the computed id is dropped.
    const auto [it, added] = r.ids.emplace(name, UINT(kFirstNamedClipboardFormat + r.ids.size()));
    if (added)
        r.names.emplace(it->second, name);
    return it->second;
}

bool Clipboard::Close()
{
    OpenState& s = State();
    if (!s.open)
        return false;
    bool ok = true;
    // A session without Empty only read, so it leaves ownership alone.
    if (s.emptied) {
        ClipboardBackend* backend = Backend();
        ok = backend && backend->Own(std::move(s.pending));
    }
    // The session ends even when publishing failed, so a later Open is not blocked.
    s = OpenState{};
    return ok;
}

bool Clipboard::SetText(const std::string& text)
{
    if (!Open())
        return false;
    const bool set = Empty() && Set(CF_TEXT, text);
    // Close stands first so that it runs even if setting failed; the other order could leave the
    // clipboard open.
    return Close() && set;
}

ClipboardReadKeepsUiLock::ClipboardReadKeepsUiLock() { ++t_readsKeepingUiLock; }
ClipboardReadKeepsUiLock::~ClipboardReadKeepsUiLock() { --t_readsKeepingUiLock; }
bool ClipboardReadKeepsUiLock::Active() { return t_readsKeepingUiLock > 0; }
