/*
 * Keeps the one DirectSoundLayer behind the free functions at the end, which only forward to it.
 * The mutex serialises opening, closing, querying and listing, while the pause flag and the client
 * are atomics, so the block callback can read them without a lock. Each successful Open leaves one
 * CDirectSound::Initialise outstanding, which CloseLocked balances with Terminate.
 */
#include "devices/audio/DirectSoundLayer.h"

#include "devices/audio/CDirectSound.h"
#include "engine/sound/IAudioDeviceClient.h"
#include "platform/mfc/Cp1252.h"
#include "platform/win/MessageBox.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int kStereo = 2;
constexpr int kPcm16 = 2;

class DirectSoundLayer {
public:
    bool Open(int inputDevice, int outputDevice, int sampleRate)
    {
        std::lock_guard lock(m_lock);
        // An existing stream is kept with its own devices and rate, whatever the arguments ask
        // for. Other settings take effect only after a Close.
        if (m_stream)
            return true;
        CDirectSound::Initialise();
        DirectSoundStreamParams params;
        params.inputDevice = inputDevice < 0 ? CDirectSound::GetDefaultInputDevice() : inputDevice;
        params.outputDevice = outputDevice < 0 ? CDirectSound::GetDefaultOutputDevice() : outputDevice;
        params.inputChannels = params.outputChannels = kStereo;
        params.inputFormat = params.outputFormat = kPcm16;
        params.sampleRate = sampleRate;
        params.framesPerBlock = kDirectSoundBlockFrames;
        params.flags = 1;
        params.callback = &DirectSoundLayer::OnBlock;
        // OnBlock is static, so the layer travels as user data and comes back as its context
        // argument.
        params.userData = this;
        int result = CDirectSound::OpenStream(&m_stream, params);
        if (result == kDsOk)
            result = m_stream->StartStream();
        if (result == kDsOk)
            return true;
        // A failed open or start undoes everything in reverse order: the stream goes first, then
        // the Initialise above is balanced. The next Open therefore starts afresh.
        m_stream.reset();
        CDirectSound::Terminate();
        AfxMessageBox(result == kDsBadSampleRate ? "DirectSound Error: The specified sample rate is not supported"
                                                 : "DirectSound Error: Direct Sound could not be started",
                      MB_OK | MB_ICONERROR);
        return false;
    }

    void Close()
    {
        std::lock_guard lock(m_lock);
        CloseLocked();
    }

    bool IsOpen()
    {
        std::lock_guard lock(m_lock);
        DropDeadStream();
        return m_stream != nullptr;
    }

    double SampleRate()
    {
        std::lock_guard lock(m_lock);
        DropDeadStream();
        return m_stream ? m_stream->SampleRate() : 0.0;
    }

    void SetPaused(bool paused) { m_paused.store(paused, std::memory_order_release); }
    void SetClient(IAudioDeviceClient* client) { m_client.store(client, std::memory_order_release); }
    IAudioDeviceClient* Client() const { return m_client.load(std::memory_order_acquire); }

    // Appends to both vectors in step, so names[i] belongs to ids[i]. The id is the index among
    // all devices, not the row: if device 0 only plays while 1 and 2 capture, the input list gets
    // ids 1 and 2.
    void List(bool inputs, std::vector<CString>& names, std::vector<int>& ids)
    {
        std::lock_guard lock(m_lock);
        const int count = CDirectSound::GetDeviceCount();
        for (int id = 0; id < count; ++id) {
            const DirectSoundDevice* device = CDirectSound::GetDeviceInfo(id);
            if ((inputs ? device->maxInputChannels : device->maxOutputChannels) > 0) {
                names.push_back(Utf8ToCString(device->name));
                ids.push_back(id);
            }
        }
    }

    void Reset(std::unique_ptr<IAudioBackend> backend)
    {
        std::lock_guard lock(m_lock);
        // The stream is closed before its back end is replaced. The client set by SetClient
        // survives the reset.
        CloseLocked();
        m_paused = false;
        CDirectSound::SetBackend(std::move(backend));
    }

private:
    // The caller must hold m_lock. The mutex is not recursive, so code already under the lock
    // calls this instead of Close.
    void CloseLocked()
    {
        if (!m_stream)
            return;
        m_stream->CloseStream();
        m_stream.reset();
        CDirectSound::Terminate();
    }

    // A stream that has died is noticed only when somebody asks: IsOpen and SampleRate call this
    // first, so those queries may themselves close the stream. The caller holds m_lock.
    void DropDeadStream()
    {
        if (m_stream && !m_stream->IsAlive())
            CloseLocked();
    }

    static void OnBlock(const int16_t* input, int16_t* output, int frames, void* context)
    {
        auto* layer = static_cast<DirectSoundLayer*>(context);
        // The client is read once per block, so capture and playback of a block go to the same
        // engine even if SetClient runs in between. A pause counts as having no client.
        IAudioDeviceClient* client = layer->m_paused.load(std::memory_order_acquire) ? nullptr : layer->Client();
        // Input goes first, so that the block rendered next can already use it.
        if (client && input)
            client->PassDirectSoundInput(input, frames);
        if (client && output)
            client->RenderDirectSoundBlock(output, frames);
        else if (output)
            std::memset(output, 0, sizeof(int16_t) * kStereo * size_t(frames));
    }

    std::mutex m_lock; // the UI-thread operations; the block callback never takes it
    std::unique_ptr<CDirectSound> m_stream;
    std::atomic<bool> m_paused{false};
    std::atomic<IAudioDeviceClient*> m_client{nullptr};
};

void CloseAtExit();

DirectSoundLayer& Layer()
{
    // Never destroyed: the stream's thread may still run while the process ends; the exit
    // handler closes the stream before static destruction.
    static DirectSoundLayer* layer = [] {
        auto* made = new DirectSoundLayer;
        // Registered inside the static's initialiser, so it happens once, and not at all in a
        // process that never touches the layer.
        std::atexit(&CloseAtExit);
        return made;
    }();
    return *layer;
}

void CloseAtExit()
{
    Layer().Close();
}

} // namespace

bool DSoundOpen(int inputDevice, int outputDevice, int sampleRate)
{
    return Layer().Open(inputDevice, outputDevice, sampleRate);
}
void DSoundClose() { Layer().Close(); }
bool DSoundIsOpen() { return Layer().IsOpen(); }
void DSoundPause() { Layer().SetPaused(true); }
void DSoundResume() { Layer().SetPaused(false); }
double DSoundGetSampleRate() { return Layer().SampleRate(); }
void DSoundListInputDevices(std::vector<CString>& names, std::vector<int>& ids) { Layer().List(true, names, ids); }
void DSoundListOutputDevices(std::vector<CString>& names, std::vector<int>& ids) { Layer().List(false, names, ids); }
void DSoundSetBlockClient(IAudioDeviceClient* client) { Layer().SetClient(client); }
IAudioDeviceClient* DSoundGetBlockClient() { return Layer().Client(); }
void DSoundDevices_ResetForTests(std::unique_ptr<IAudioBackend> backend) { Layer().Reset(std::move(backend)); }
