#pragma once
// CInstStreamPolyImpulse (type 36): a stream primitive that gives 1.0 on the first sample
// of a voice and 0.0 afterwards; also a poly stream start point that, when triggered,
// runs a one-shot voice block through the end points downstream of it.
#include "engine/sound/IPolyStreamStartPoint.h"
#include "stream/base/CInstStreamBase.h"

#include <vector>

class IPolyStreamEndPoint;

class CInstStreamPolyImpulse : public CInstStreamBase, public IPolyStreamStartPoint {
public:
    static constexpr int kTypeId = 36;
    static constexpr int kBlockSize = 120000;

    CInstStreamPolyImpulse(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstStreamPolyImpulse() override;

    void OnPolyStreamsCompiled(CallId id) override;
    void SoundProcessEnded(CSoundProcess* block) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    bool IsRunning() const { return m_running; }

private:
    std::vector<IPolyStreamEndPoint*> m_endPoints;
    std::vector<CSoundProcess*> m_blocks;
    bool m_running = false;
};
