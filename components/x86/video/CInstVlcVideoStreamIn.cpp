/*
 * Plays a media location through libVLC and gives out its pictures as a GDI+ bitmap and, where
 * OpenCV is available, a matrix. A new location is first played muted on a probe thread to learn
 * its picture size; the result returns as a sync event, and FinishOpen builds the buffers and
 * starts the real player. libVLC then calls LockFrame and UnlockFrame around each picture, and a
 * shown one posts an event on which UpdateOutputs copies the pixels and fires the outputs. The
 * display pixels and the open and step flags are shared with the video thread under the lock in
 * m_frame.
 */
#include "components/x86/video/CInstVlcVideoStreamIn.h"

#include "catalogue/StringResources.h"
#include "components/x86/video/VlcApi.h"
#include "components/x86/video/VlcChecks.h"
#include "components/x86/video/VlcPlayer.h"
#include "components/x86/vision/OpenCvLibrary.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "platform/gdiplus/Image.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

namespace {

constexpr int kPathInput = 0;
constexpr int kStepModeInput = 7;
constexpr int kMuteInput = 9;
constexpr int kFrameOutput = 0;
constexpr int kStateOutput = 1;
constexpr int kPositionOutput = 2;
constexpr int32_t kFrameTag = 1;
// A probe's result carries its generation above this, so a late one is told apart.
constexpr int32_t kProbeTagBase = 16;
// The longest a probe waits for a picture size, and the pause between two queries.
constexpr auto kProbeLimit = std::chrono::seconds(30);
constexpr auto kProbePoll = std::chrono::milliseconds(5);

constexpr const char* kProbeArguments[] = {"-I", "dummy", "--ignore-config"};

// The picture id of a frame written into the display buffer under the frame lock.
char g_displayFrame;

} // namespace

// What the component shares with libVLC's video thread. Both buffers hold a whole picture, so
// libVLC can write into either: display is the one shown, scratch takes the pictures to be thrown
// away. libVLC keeps a bare pointer to this object, so it must outlive the callbacks.
struct CInstVlcVideoStreamIn::FrameContext {
    // Black until the first frame: the drawing library reads the fourth byte of each
    // pixel as alpha.
    FrameContext(CInstVlcVideoStreamIn* owner, size_t bytes) : display(bytes), scratch(bytes), component(owner)
    {
        MakeOpaque(display);
    }
    // Every pixel's fourth byte, which "RV32" leaves unused, set opaque.
    static void MakeOpaque(std::vector<uint8_t>& pixels)
    {
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 0xFF;
    }
    std::vector<uint8_t> display;
    std::vector<uint8_t> scratch;
    // Recursive: the outputs fired under it may stop or reopen this component.
    std::recursive_mutex lock;
    CInstVlcVideoStreamIn* component;
};

CInstVlcVideoStreamIn::CInstVlcVideoStreamIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CSyncInst(typeId, synth, parent, x, y)
{
}

CInstVlcVideoStreamIn::~CInstVlcVideoStreamIn()
{
    // The probe thread uses this object, so it ends first. The player goes before the buffers
    // because its callbacks write into them.
    EndProbe();
    if (m_player)
        m_player->Stop();
    m_player.reset();
    FreeVideoOutput();
}

CString CInstVlcVideoStreamIn::GetTypeName()
{
    return LoadStringResource(25901);
}

CString CInstVlcVideoStreamIn::GetTypeDescription()
{
    return LoadStringResource(25900);
}

int CInstVlcVideoStreamIn::R2L_GetInt(CallId, int16_t output)
{
    return output == kStateOutput ? m_state : 0;
}

float CInstVlcVideoStreamIn::R2L_GetFloat(CallId, int16_t output)
{
    return output == kPositionOutput ? m_position : 0.0f;
}

Gdiplus::Bitmap* CInstVlcVideoStreamIn::R2L_GetBitmap(CallId, int16_t)
{
    return m_bitmap.get();
}

cv::Mat* CInstVlcVideoStreamIn::R2L_GetMat(CallId, int16_t)
{
    // A copy that UpdateOutputs refreshes, unlike the bitmap, which shows the display buffer
    // itself. Null when OpenCV could not supply a matrix.
    return m_image;
}

void CInstVlcVideoStreamIn::Fire(int output, CallId id)
{
    if (output < GetOutputCount())
        m_outputs[size_t(output)]->L2R_TriggerId(id);
}

bool CInstVlcVideoStreamIn::InputBool(int input)
{
    return input < GetInputCount() && m_inputs[size_t(input)]->R2L_GetBoolean(NextTriggerId());
}

// ---- Playback control -------------------------------------------------------------------------

void CInstVlcVideoStreamIn::L2R_TriggerId(CallId, int16_t input)
{
    if (input < 3 || input > 9 || !CheckVlcVideoDlls(true, true))
        return;
    if (input == 3) {
        // Step mode is read afresh at each open, so the first picture already obeys it.
        SetShared(m_stepMode, InputBool(kStepModeInput));
        std::string location;
        if (kPathInput < GetInputCount())
        {
            const CString path = m_inputs[kPathInput]->R2L_GetString(NextTriggerId());
            location = static_cast<const char*>(path);
        }
        Open(location);
        UpdateState();
        return;
    }
    // The remaining inputs act on an existing player only and are dropped without one.
    if (!m_player)
        return;
    switch (input) {
    case 4:
        m_player->NextFrame();
        if (m_open)
            SetShared(m_stepRequested, true);
        UpdateState();
        break;
    case 5:
        m_player->Pause();
        UpdateState();
        break;
    case 6:
        StopPlayback();
        UpdateState();
        break;
    case 7:
        SetShared(m_stepMode, InputBool(kStepModeInput));
        break;
    case 8:
        // Outside step mode every picture is shown anyway, so a request would have no use.
        if (m_open && m_stepMode)
            SetShared(m_stepRequested, true);
        break;
    case 9:
        m_player->SetMute(InputBool(kMuteInput));
        break;
    default:
        break;
    }
}

void CInstVlcVideoStreamIn::SetShared(bool& field, bool value)
{
    // Without a frame context no callback is installed that could read the flag, so no lock is
    // needed. With one, LockFrame and UnlockFrame read the flags under this same lock.
    if (!m_frame) {
        field = value;
        return;
    }
    std::lock_guard lock(m_frame->lock);
    field = value;
}

void CInstVlcVideoStreamIn::Open(const std::string& location)
{
    if (!GetSynth() || !CheckVlcVideoDlls(true, true))
        return;
    // The old probe and player end before anything new starts: StartProbe needs m_probe free, and
    // SetUpVideoOutput frees the buffers the old player wrote into.
    EndProbe();
    StopPlayback();
    m_player.reset();
    // Reopening the location that last opened, with its size known, skips the probe and plays at
    // once. Any other location is probed first, and FinishOpen follows from OnSyncEvent.
    if (location != m_location || m_width <= 0 || m_height <= 0) {
        StartProbe(location);
        return;
    }
    FinishOpen(location);
}

void CInstVlcVideoStreamIn::FinishOpen(const std::string& location)
{
    // The player shows nothing in a window of its own: frames go to the callbacks alone.
    m_player = std::make_unique<VlcPlayer>();
    if (m_player->OpenFile(location.c_str())) {
        // Callbacks and buffers are in place before Play, so the first picture already finds them.
        SetUpVideoOutput();
        m_player->Play();
        // The video thread reads the flag as soon as the player plays.
        SetShared(m_open, true);
        m_location = location;
    } else {
        FreeVideoOutput();
    }
    m_player->SetMute(InputBool(kMuteInput));
    UpdateState();
}

void CInstVlcVideoStreamIn::SetUpVideoOutput()
{
    if (!m_player || m_width == 0 || m_height == 0)
        return;
    m_width = std::clamp(m_width, 1, kMaxWidth);
    m_height = std::clamp(m_height, 1, kMaxHeight);
    FreeVideoOutput();
    // Four bytes a pixel without padding: 640 x 480 takes 1,228,800 bytes in rows of 2,560. The
    // bitmap and the format given to libVLC below must use the same row length.
    const size_t bytes = size_t(m_width) * size_t(m_height) * 4;
    m_frame = std::make_unique<FrameContext>(this, bytes);
    // GDI+ does not copy these pixels: the bitmap draws straight from the display buffer and is
    // valid only as long as m_frame.
    m_bitmap = std::make_unique<Gdiplus::Bitmap>(m_width, m_height, m_width * 4, Gdiplus::PixelFormat32bppRGB,
                                                 m_frame->display.data());
    if (CheckOpenCVDlls(false, true)) {
        const OpenCvModuleApi* cv = OpenCv();
        m_image = cv->newMat();
        m_imageApi = cv;
        // A nonzero result is an error. The matrix is then given up, and playback goes on with the
        // bitmap alone.
        if (cv->create(m_image, m_height, m_width, 4)) {
            cv->deleteMat(m_image);
            m_image = nullptr;
            m_imageApi = nullptr;
        }
    }
    const VlcApi* api = GetVlcApi();
    libvlc_media_player_t* handle = m_player->GetPlayerHandle();
    if (!api || !handle)
        return;
    api->libvlc_video_set_callbacks(handle, &LockFrame, &UnlockFrame, nullptr, m_frame.get());
    api->libvlc_video_set_format(handle, "RV32", unsigned(m_width), unsigned(m_height), unsigned(m_width) * 4);
}

void CInstVlcVideoStreamIn::FreeVideoOutput()
{
    // The bitmap goes before m_frame, whose pixels it points into. The matrix is deleted through
    // the table that made it.
    m_bitmap.reset();
    if (m_image && m_imageApi)
        m_imageApi->deleteMat(m_image);
    m_image = nullptr;
    m_imageApi = nullptr;
    m_frame.reset();
}

void CInstVlcVideoStreamIn::StopPlayback()
{
    // No frame reaches the display buffer once the flag is down; the stop then waits
    // for the video thread, outside the lock it may be waiting for.
    const bool wasOpen = m_open;
    SetShared(m_open, false);
    if (wasOpen && m_frame && m_player)
        m_player->Stop();
}

void CInstVlcVideoStreamIn::UpdateState()
{
    int32_t state = 0;
    if (m_player)
        state = m_player->IsPlaying() ? 1 : m_player->IsPaused() ? 2 : 0;
    if (state != m_state) {
        // Stored before firing, so whoever reads the output during the trigger gets the new state.
        // An unchanged state fires nothing.
        m_state = state;
        Fire(kStateOutput, NextTriggerId());
    }
}

// ---- The probe --------------------------------------------------------------------------------

void CInstVlcVideoStreamIn::StartProbe(const std::string& location)
{
    // Needs m_probe not joinable, as EndProbe leaves it: assigning to a std::thread that is still
    // joinable ends the process.
    m_cancelProbe = false;
    m_probeLocation = location;
    m_probeFound = false;
    m_probedWidth = m_probedHeight = 0;
    const int32_t generation = ++m_probeGeneration;
    m_probePending = true;
    // This reference is taken before the thread starts and released as its last step, so the proxy
    // lasts as long as the thread.
    SyncOwnerProxy* proxy = GetSyncProxy()->AddRef();
    m_probe = std::thread([this, location, generation, proxy] {
        const VlcApi* api = GetVlcApi();
        // Each step runs only if the one before it succeeded. A failure falls through with a size
        // of 0 x 0 and still reaches the post below, so the UI thread hears of it.
        libvlc_instance_t* instance =
            api ? NewVlcInstance(*api, int(std::size(kProbeArguments)), kProbeArguments) : nullptr;
        libvlc_media_t* media = instance ? api->libvlc_media_new_location(instance, location.c_str()) : nullptr;
        libvlc_media_player_t* player = media ? api->libvlc_media_player_new_from_media(media) : nullptr;
        unsigned width = 0, height = 0;
        if (player) {
            api->libvlc_video_set_callbacks(player, &ProbeLockFrame, [](void*, void*, void* const*) {}, nullptr,
                                            nullptr);
            api->libvlc_audio_set_mute(player, 1);
            api->libvlc_media_player_play(player);
            const auto until = std::chrono::steady_clock::now() + kProbeLimit;
            // Ends on a cancel, on the first nonzero size or at the time limit. libVLC returns 0
            // from the size query when it succeeds; until the video is known the query fails and
            // the loop sleeps.
            while (!m_cancelProbe.load()) {
                unsigned w = 0, h = 0;
                if (api->libvlc_video_get_size(player, 0, &w, &h) == 0) {
                    width = w;
                    height = h;
                }
                if (width || height || std::chrono::steady_clock::now() >= until)
                    break;
                std::this_thread::sleep_for(kProbePoll);
            }
            api->libvlc_media_player_stop(player);
            api->libvlc_media_player_release(player);
        }
        if (media)
            api->libvlc_media_release(media);
        if (instance)
            api->libvlc_release(instance);
        // Written before the event is posted and read only after OnSyncEvent has joined the
        // thread, so the UI thread sees finished values.
        m_probedWidth = width;
        m_probedHeight = height;
        m_probeFound = width > 0 && height > 0 && !m_cancelProbe.load();
        // Posted through the proxy: the component may be waiting for this thread to end.
        if (CSyncInst* owner = proxy->GetOwner())
            owner->PostSyncEvent(new SyncEventBool(false, kProbeTagBase + generation));
        proxy->Release();
    });
}

void* CInstVlcVideoStreamIn::ProbeLockFrame(void*, void** planes)
{
    // The probe wants the size and not the picture, so it hands over no memory.
    if (planes)
        planes[0] = nullptr;
    return nullptr;
}

void CInstVlcVideoStreamIn::EndProbe()
{
    // Cleared first, so a result already posted is ignored when its event arrives. The cancel flag
    // then ends the polling loop at its next turn, and the join makes sure the thread no longer
    // touches this object.
    m_probePending = false;
    if (!m_probe.joinable())
        return;
    m_cancelProbe = true;
    m_probe.join();
}

void CInstVlcVideoStreamIn::WaitForProbe()
{
    // Joins without cancelling. OnSyncEvent calls it once the result is posted, when the thread
    // has only its last steps left.
    if (m_probe.joinable())
        m_probe.join();
}

// ---- Frame hand-over --------------------------------------------------------------------------

void* CInstVlcVideoStreamIn::LockFrame(void* context, void** planes)
{
    auto* frame = static_cast<FrameContext*>(context);
    if (!frame || !planes)
        return nullptr;
    // The UI thread is showing the current picture: this one is decoded out of sight.
    if (!frame->lock.try_lock()) {
        // Waiting here would hold up the video thread for as long as the outputs are firing. The
        // null id tells UnlockFrame that this picture is not shown and that no lock is held.
        planes[0] = frame->scratch.data();
        return nullptr;
    }
    const CInstVlcVideoStreamIn& c = *frame->component;
    // In step mode pictures go to scratch until one is requested: a trigger on input 8 lets the
    // next picture that gets the lock into the display buffer, and UnlockFrame then clears the
    // request.
    if (c.m_open && (!c.m_stepMode || c.m_stepRequested)) {
        planes[0] = frame->display.data();
        return &g_displayFrame; // unlocked in UnlockFrame
    }
    planes[0] = frame->scratch.data();
    frame->lock.unlock();
    return nullptr;
}

void CInstVlcVideoStreamIn::UnlockFrame(void* context, void* picture, void* const*)
{
    auto* frame = static_cast<FrameContext*>(context);
    // Only a picture with this id came with the lock held; unlocking for any other would release a
    // mutex this thread does not own.
    if (!frame || picture != &g_displayFrame)
        return;
    // The shown frame is made opaque while it is still this thread's, so a panel draws it
    // whatever libVLC left in the unused bytes.
    FrameContext::MakeOpaque(frame->display);
    CInstVlcVideoStreamIn& c = *frame->component;
    // One request shows one picture. m_stepShown lets UpdateOutputs fire the image even if the
    // player is no longer playing by then.
    if (c.m_stepRequested) {
        c.m_stepRequested = false;
        c.m_stepShown = true;
    }
    frame->lock.unlock();
    c.PostSyncEvent(new SyncEventBool(false, kFrameTag));
}

void CInstVlcVideoStreamIn::OnSyncEvent(SyncEvent* event)
{
    const int32_t tag = event ? event->GetCode() : kFrameTag;
    if (tag >= kProbeTagBase) {
        // A result counts only for the latest probe. Generation 3 posts 16 + 3 = 19; if a fourth
        // has started since, 19 - 16 is not 4 and the event is dropped.
        if (tag - kProbeTagBase != m_probeGeneration || !m_probePending)
            return;
        m_probePending = false;
        WaitForProbe();
        if (!m_probeFound)
            return;
        // The limit is applied while the size is still unsigned, so a huge value cannot turn
        // negative in the cast.
        m_width = int32_t(std::min<unsigned>(m_probedWidth, kMaxWidth));
        m_height = int32_t(std::min<unsigned>(m_probedHeight, kMaxHeight));
        FinishOpen(m_probeLocation);
        return;
    }
    UpdateOutputs();
}

void CInstVlcVideoStreamIn::UpdateOutputs()
{
    if (m_frame) {
        // Held through the copy and the firing, so receivers see a picture that does not change
        // under them. Pictures decoded meanwhile go to scratch.
        std::lock_guard lock(m_frame->lock);
        if (m_image && OpenCv()) {
            OpenCvMatView view;
            OpenCv()->describe(m_image, &view);
            const size_t row = size_t(m_width) * 4;
            // Copied row by row because the matrix may pad its rows: its step need not equal width
            // x 4. Both heights bound the loop.
            for (int y = 0; y < view.rows && y < m_height; ++y)
                std::memcpy(view.data + size_t(y) * view.step, m_frame->display.data() + size_t(y) * row, row);
        }
        const bool show = m_stepMode || (m_player && m_player->IsPlaying()) || m_stepShown;
        if (show) {
            m_stepShown = false;
            Fire(kFrameOutput, NextTriggerId());
        }
    } else if (m_stepMode || (m_player && m_player->IsPlaying())) {
        Fire(kFrameOutput, NextTriggerId());
    }
    UpdateState();
    float position = 0.0f;
    // The player's fraction becomes percent, so 0.25 gives 25. With the state at 0, a component
    // still open has played to its end and reads 100; after a stop it reads 0.
    if (m_state > 0 && m_player)
        position = m_player->GetPosition() * 100.0f;
    else
        position = m_open ? 100.0f : 0.0f;
    if (!(position == m_position)) {
        m_position = position;
        Fire(kPositionOutput, NextTriggerId());
    }
}
