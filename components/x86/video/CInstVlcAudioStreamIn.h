#pragma once
// CInstVlcAudioStreamIn (type 603): plays a media location (a path or a network address)
// through libVLC and feeds the decoded sound into the stream as two Mono outputs, left
// and right, with a playback state (output 2: 0 stopped, 1 playing, 2 paused) and a
// position in percent (output 3). Inputs: 0 location, 1 start, 2 pause or resume, 3 stop,
// 4 buffer length in seconds (1 s unlinked, at least 0.25 s).
//
// libVLC's memory output delivers 16-bit sound at the engine's rate on its own thread
// into a ring (VlcAudioRing); before each block the audio thread copies the block's
// frames from the ring into a staging buffer, from which the component's code reads one
// sample a step into all four lanes. Blocks hold at most kLargestBlock samples (the
// render cuts longer host blocks). The media thread never runs triggers: it posts a sync
// event, and the UI thread refreshes state and position.
#include "components/x86/video/VlcAudioRing.h"
#include "devices/code/DeviceInputCode.h"
#include "engine/events/CSyncInst.h"
#include "engine/sound/IBufferedInput.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct VlcApi;
struct libvlc_instance_t;
struct libvlc_media_player_t;

class CInstVlcAudioStreamIn final : public CSyncInst, public IBufferedInput {
public:
    static constexpr int kTypeId = 603;
    static constexpr int32_t kLargestBlock = 8192;

    CInstVlcAudioStreamIn(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstVlcAudioStreamIn() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnRemove() override;
    void OnReinsert() override;
    // Withdrawn: playback stops and the engine's per-block calls end. Put back: they
    // start again, playback does not.
    void Unregister() override;
    void Register() override;
    // Fires outputs 2 and 3 with one fresh call id.
    void OnAttach() override;
    // A link never starts anything: only a trigger on input 1 does.
    bool WantsValueOnLink(int16_t) override { return false; }

    // ---- The compile walks ------------------------------------------------------------------
    void R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t output) override;
    void R2L_Compile(CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength,
                     int16_t output) override;
    void R2L_InitData(CallId id, CSoundProcess* process, int16_t output) override;
    int R2L_GetOffset(CallId id, int16_t output) override;

    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // The audio thread, before each block: the block's frames from the ring into the
    // staging buffer, and the code's counter back to 0.
    void OnBlockStart(int sampleCount) override;
    int LargestBlock() const override { return kLargestBlock; }

    // ---- What libVLC's memory output calls, on its thread ----------------------------------
    static void OnAudioPrerender(void* component, uint8_t** buffer, size_t size);
    static void OnAudioPostrender(void* component, uint8_t* samples, unsigned channels, unsigned rate,
                                  unsigned count, unsigned bitsPerSample, size_t size, int64_t timeStamp);

    // ---- For tests ------------------------------------------------------------------------
    const VlcAudioRing& Ring() const { return m_ring; }
    const float* Staging() const { return m_staging.data(); }
    int32_t StagingCounter() const { return m_stagingCounter; }
    bool IsOpen() const { return m_open; }
    const CCodeImage* GetCodeImage() const { return m_code.Image(); }
    // The program text the component's code is assembled from.
    static CString ProgramText();

private:
    void StartPlayback();
    void StopPlayback();
    // The stream output that delivers 16-bit sound at the engine's rate, and no video, to
    // the memory output.
    std::string TranscodeChain();
    void CreateInstance();
    void OpenMedia(const CString& location);
    void UpdateState();
    void UpdatePosition();
    void SetState(int32_t state);
    void Fire(int output, CallId id);

    // Read by the compiled code through addresses bound into its image: left samples of
    // the block at 0..8191, right at 8192..16383.
    alignas(16) std::array<float, 2 * kLargestBlock> m_staging{};
    int32_t m_stagingCounter = 0;
    DeviceInputCode m_code{this};
    std::vector<int> m_outOffsets;

    VlcAudioRing m_ring;
    // The UI thread's, between start and stop.
    const VlcApi* m_api = nullptr;
    libvlc_instance_t* m_instance = nullptr;
    libvlc_media_player_t* m_player = nullptr;
    int32_t m_state = 0;
    float m_position = 0.0f;
    bool m_open = false;
    bool m_firstData = true;
    // The media thread's, between start and stop.
    std::vector<uint8_t> m_pcm;
};
