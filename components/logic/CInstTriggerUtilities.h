#pragma once
// Components that reshape the flow of triggers: the divider passes every n-th trigger,
// the thread trigger re-sends each trigger from its worker thread, and the trigger-to-index
// component has a growing list of trigger inputs and answers which one fired last.
#include "components/logic/TriggerWorker.h"
#include "engine/protocol/CInst.h"
#include "engine/protocol/SpareConnectors.h"
#include "engine/protocol/services/EngineListeners.h"

class CArchive;

class CInstTriggerDiv : public CInst {
public:
    CInstTriggerDiv(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override { return input == 1; }
    void UpdateInputProperties(int16_t input) override;

private:
    void ReadDivisor();
    int32_t m_divisor = 1;
    int32_t m_count = 0;
};

// Each trigger is handed to one worker of its own and leaves output 0 there with a fresh
// call id; the handler returns at once. Removal, the engine's teardown and destruction stop
// and join the worker.
class CInstTriggerThread : public CInst, public IWorkerThreadOwner {
public:
    CInstTriggerThread(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstTriggerThread() override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    bool WantsValueOnLink(int16_t) override { return false; }
    void OnRemove() override;
    void OnReinsert() override;
    void StopWorkerThread() override;

    int64_t GetDroppedFires() const { return m_worker.GetDroppedFires(); }
    int GetThreadsStarted() const { return m_worker.GetThreadsStarted(); }

private:
    void FireFromWorker();
    TriggerWorker m_worker;
};

class CInstTriggerToIndex : public CInst {
public:
    // A link record stores its input index in one byte.
    static constexpr int kMaxStoredInputs = 255;

    CInstTriggerToIndex(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    void UpdateInputProperties(int16_t input) override;
    CConnectorIn* GetInputConnector(int16_t index) override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

    int GetSpareCount() const { return m_spares.ParkedCount(); }

private:
    void AllTriggers();
    SpareConnectors<CConnectorIn> m_spares;
    int32_t m_index = 0;
};
