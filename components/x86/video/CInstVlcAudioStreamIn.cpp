#include "components/x86/video/CInstVlcAudioStreamIn.h"

#include "catalogue/StringResources.h"
#include "components/x86/video/VlcApi.h"
#include "components/x86/video/VlcChecks.h"
#include "devices/code/FieldAddress.h"
#include "engine/events/SyncEvent.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/sound/BufferedInputPacing.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr int kLocationInput = 0;
constexpr int kBufferLengthInput = 4;
constexpr int kStateOutput = 2;
constexpr int kPositionOutput = 3;
constexpr int32_t kSyncTag = 1;
constexpr float kDefaultSeconds = 1.0f;
constexpr float kShortestSeconds = 0.25f;
constexpr int kPlaying = 3; // libvlc_Playing
constexpr int kPaused = 4;  // libvlc_Paused

// An address as the memory output's options take it: a signed 64-bit decimal number.
template <class T>
long long OptionAddress(T* address)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(address));
}

} // namespace

CString CInstVlcAudioStreamIn::ProgramText()
{
    CString right, mask;
    right.Format("fld [p_buffer+%d+eax*4];", int(kLargestBlock * sizeof(float)));
    mask.Format("and eax,%d;", kLargestBlock - 1);
    return CString("__const p_buffer;__const p_counter;mov eax,[p_counter];push ecx;fld [p_buffer+eax*4]; "
                   "fst out0[0]; fst out0[1]; fst out0[2]; fstp out0[3];") +
           right + "fst out1[0]; fst out1[1]; fst out1[2]; fstp out1[3];pop ecx;inc eax;" + mask +
           "mov [p_counter],eax;";
}

CInstVlcAudioStreamIn::CInstVlcAudioStreamIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CSyncInst(typeId, synth, parent, x, y), IBufferedInput(synth)
{
    m_code.Load("CInstVlcAudioStreamIn", ProgramText());
    if (CCodeImage* image = m_code.Image()) {
        image->BindExternal("p_buffer", FieldAddress(m_staging.data()));
        image->BindExternal("p_counter", FieldAddress(&m_stagingCounter));
    }
    IBufferedInput::Register();
    RegisterForActivation();
    TrackNewInstance();
}

CInstVlcAudioStreamIn::~CInstVlcAudioStreamIn()
{
    StopPlayback();
    IBufferedInput::Unregister();
}

CString CInstVlcAudioStreamIn::GetTypeName()
{
    return LoadStringResource(26400);
}

CString CInstVlcAudioStreamIn::GetTypeDescription()
{
    return LoadStringResource(26401);
}

void CInstVlcAudioStreamIn::OnRemove()
{
    CSyncInst::OnRemove();
    Unregister();
    UnregisterForActivation();
}

void CInstVlcAudioStreamIn::OnReinsert()
{
    CSyncInst::OnReinsert();
    Register();
    RegisterForActivation();
}

void CInstVlcAudioStreamIn::Unregister()
{
    StopPlayback();
    IBufferedInput::Unregister();
    m_code.ForgetData();
    CSyncInst::Unregister();
}

void CInstVlcAudioStreamIn::Register()
{
    IBufferedInput::Register();
}

void CInstVlcAudioStreamIn::OnAttach()
{
    const CallId id = NextTriggerId();
    Fire(kStateOutput, id);
    Fire(kPositionOutput, id);
}

// ---- The compile walks ----------------------------------------------------------------------

void CInstVlcAudioStreamIn::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    m_code.AllocateOutputsFirst(id, nextOffset, GetOutputCount(), m_outOffsets);
}

void CInstVlcAudioStreamIn::R2L_Compile(CallId id, CompileTarget*, int section, CodeBuffer* buffer,
                                        int* codeLength, int16_t)
{
    m_code.Compile(id, section, buffer, codeLength);
}

void CInstVlcAudioStreamIn::R2L_InitData(CallId id, CSoundProcess* process, int16_t)
{
    SetSoundProcess(process);
    m_code.InitData(id, process);
}

int CInstVlcAudioStreamIn::R2L_GetOffset(CallId, int16_t output)
{
    if (output < 0 || size_t(output) >= m_outOffsets.size())
        return 0;
    return m_outOffsets[size_t(output)];
}

// ---- Values and triggers ----------------------------------------------------------------------

int CInstVlcAudioStreamIn::R2L_GetInt(CallId, int16_t output)
{
    return output == kStateOutput ? m_state : 0;
}

float CInstVlcAudioStreamIn::R2L_GetFloat(CallId, int16_t output)
{
    return output == kPositionOutput ? m_position : 0.0f;
}

void CInstVlcAudioStreamIn::L2R_TriggerId(CallId, int16_t input)
{
    if (input < 1 || input > 3 || !CheckVlcAudioDlls(true, true))
        return;
    switch (input) {
    case 1:
        StartPlayback();
        break;
    case 2:
        if (m_state > 0) {
            if (m_open)
                m_api->libvlc_media_player_pause(m_player);
            SetState(m_state == 2 ? 1 : 2);
        }
        break;
    case 3:
        StopPlayback();
        break;
    }
    UpdateState();
}

void CInstVlcAudioStreamIn::OnSyncEvent(SyncEvent*)
{
    if (m_firstData) {
        m_firstData = false;
        Fire(kStateOutput, NextTriggerId());
    }
    UpdateState();
    UpdatePosition();
}

void CInstVlcAudioStreamIn::Fire(int output, CallId id)
{
    if (output < GetOutputCount())
        m_outputs[size_t(output)]->L2R_TriggerId(id);
}

// ---- Playback ---------------------------------------------------------------------------------

void CInstVlcAudioStreamIn::StartPlayback()
{
    StopPlayback();
    float seconds = kDefaultSeconds;
    if (kBufferLengthInput < GetInputCount() && !m_inputs[kBufferLengthInput]->GetLinks().empty())
        seconds = std::max(m_inputs[kBufferLengthInput]->R2L_GetFloat(NextTriggerId()), kShortestSeconds);
    IEngineServices* engine = Engine();
    const float rate = engine ? engine->GetSampleRate() : 44100.0f;
    m_ring.Resize(VlcAudioRing::FramesFor(rate, seconds));
    CreateInstance();
    CString location;
    if (kLocationInput < GetInputCount())
        location = m_inputs[kLocationInput]->R2L_GetString(NextTriggerId());
    location.Trim();
    OpenMedia(location);
}

std::string CInstVlcAudioStreamIn::TranscodeChain()
{
    IEngineServices* engine = Engine();
    const int rate = int(engine ? engine->GetSampleRate() : 44100.0f);
    char chain[256];
    std::snprintf(chain, sizeof chain, "#transcode{vcodec=none,acodec=s16l,samplerate=%d}:smem", rate);
    return chain;
}

void CInstVlcAudioStreamIn::CreateInstance()
{
    m_api = GetVlcApi();
    if (!m_api)
        return;
    const std::string transcode = TranscodeChain();
    // libVLC 3 has no plug-in path option: it finds its plug-ins beside itself. The sound
    // goes to the memory output only, so the player's own audio output is the silent one,
    // which opens no device and prints nothing to the host's streams.
    const char* const arguments[] = {"-I", "<dummy>", "--ignore-config", "--sout", transcode.c_str(),
                                     "--aout=adummy"};
    m_instance = NewVlcInstance(*m_api, int(std::size(arguments)), arguments);
}

void CInstVlcAudioStreamIn::OpenMedia(const CString& location)
{
    if (!m_instance)
        return;
    // The location goes to libVLC as it stands: opening it is the component's job. libVLC
    // reads a location without a scheme as anything but a file, so such a location is
    // taken as the path it is.
    const bool isAddress = std::string_view(location).find("://") != std::string_view::npos;
    libvlc_media_t* media = isAddress ? m_api->libvlc_media_new_location(m_instance, location)
                                      : m_api->libvlc_media_new_path(m_instance, location);
    if (!media)
        return;
    char option[512];
    m_api->libvlc_media_add_option(media, ":no-video-title-show");
    // libVLC 3's players take no stream output from their instance's arguments, and its
    // memory output reads its settings from its own part of the chain only: the chain on
    // the media names them, or the sound would go to the system's audio output.
    char chain[512];
    std::snprintf(chain, sizeof chain,
                  ":sout=%s{audio-prerender-callback=%lld,audio-postrender-callback=%lld,audio-data=%lld,"
                  "time-sync}",
                  TranscodeChain().c_str(), OptionAddress(&CInstVlcAudioStreamIn::OnAudioPrerender),
                  OptionAddress(&CInstVlcAudioStreamIn::OnAudioPostrender), OptionAddress(this));
    m_api->libvlc_media_add_option(media, chain);
    std::snprintf(option, sizeof option, ":sout-smem-audio-prerender-callback=%lld",
                  OptionAddress(&CInstVlcAudioStreamIn::OnAudioPrerender));
    m_api->libvlc_media_add_option(media, option);
    std::snprintf(option, sizeof option, ":sout-smem-audio-postrender-callback=%lld",
                  OptionAddress(&CInstVlcAudioStreamIn::OnAudioPostrender));
    m_api->libvlc_media_add_option(media, option);
    std::snprintf(option, sizeof option, ":sout-smem-audio-data=%lld", OptionAddress(this));
    m_api->libvlc_media_add_option(media, option);
    m_api->libvlc_media_add_option(media, ":sout-smem-time-sync=1");
    m_player = m_api->libvlc_media_player_new_from_media(media);
    m_api->libvlc_media_release(media);
    if (!m_player)
        return;
    m_ring.StartFeed();
    m_api->libvlc_media_player_play(m_player);
    m_firstData = true;
    m_open = true;
}

void CInstVlcAudioStreamIn::StopPlayback()
{
    m_ring.EndFeed();
    if (m_player) {
        // Returns once libVLC's threads have ended: no callback runs after it.
        m_api->libvlc_media_player_stop(m_player);
        m_api->libvlc_media_player_release(m_player);
        m_player = nullptr;
    }
    if (m_instance) {
        m_api->libvlc_release(m_instance);
        m_instance = nullptr;
    }
    m_open = false;
    m_ring.Silence();
}

// ---- State and position -----------------------------------------------------------------------

void CInstVlcAudioStreamIn::UpdateState()
{
    int32_t state = 0;
    if (m_player) {
        const int vlcState = int(m_api->libvlc_media_player_get_state(m_player));
        state = vlcState == kPlaying ? 1 : vlcState == kPaused ? 2 : 0;
    }
    if (state == 0)
        m_position = 100.0f;
    SetState(state);
}

void CInstVlcAudioStreamIn::UpdatePosition()
{
    float position = 0.0f;
    if ((m_state == 1 || m_state == 2) && m_player)
        position = m_api->libvlc_media_player_get_position(m_player) * 100.0f;
    else if (m_state == 0 && m_open)
        position = 100.0f;
    if (position == m_position)
        return;
    m_position = position;
    Fire(kPositionOutput, NextTriggerId());
}

void CInstVlcAudioStreamIn::SetState(int32_t state)
{
    if (state == m_state)
        return;
    m_state = state;
    Fire(kStateOutput, NextTriggerId());
}

// ---- The audio thread -------------------------------------------------------------------------

void CInstVlcAudioStreamIn::OnBlockStart(int sampleCount)
{
    m_stagingCounter = 0;
    // The render never hands more; a longer block would write beyond the halves.
    const int32_t count = std::clamp(sampleCount, 0, int(kLargestBlock));
    // Only under a host that paces itself by the feed; never in a deliverable's run.
    if (const auto limit = BufferedInputPacing::Limit())
        m_ring.WaitForBlock(count, *limit);
    m_ring.Read(m_staging.data(), m_staging.data() + kLargestBlock, count);
}

// ---- The media thread -------------------------------------------------------------------------

void CInstVlcAudioStreamIn::OnAudioPrerender(void* component, uint8_t** buffer, size_t size)
{
    auto* self = static_cast<CInstVlcAudioStreamIn*>(component);
    // libVLC stops the stream when it is handed no buffer, which an empty one would be:
    // a zero-length buffer still gets a byte.
    const size_t bytes = std::max<size_t>(size, 1);
    if (self->m_pcm.size() != bytes)
        self->m_pcm.assign(bytes, 0);
    *buffer = self->m_pcm.data();
}

void CInstVlcAudioStreamIn::OnAudioPostrender(void* component, uint8_t* samples, unsigned channels, unsigned,
                                              unsigned count, unsigned, size_t size, int64_t)
{
    auto* self = static_cast<CInstVlcAudioStreamIn*>(component);
    // Never more frames than the buffer holds, whatever the count says.
    const size_t frameBytes = sizeof(int16_t) * (channels == 2 ? 2 : 1);
    const auto frames = int32_t(std::min<size_t>(count, size / frameBytes));
    self->m_ring.Write(reinterpret_cast<const int16_t*>(samples), int(channels), frames);
    self->PostSyncEvent(new SyncEventBool(false, kSyncTag));
}
