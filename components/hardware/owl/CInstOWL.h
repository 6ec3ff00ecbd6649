#pragma once
// The OWL energy monitor component (type 1032): starts the vendor's bridge object in a
// hosted managed runtime and reads the monitor through it when its read input triggers,
// on the triggering thread. A failed bridge call drops the host; the next call binds a
// new one and creates the bridge again.
#include "components/hardware/owl/OwlBridgeHost.h"
#include "engine/events/CInstIOComponentBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CInstOWL : public CInstIOComponentBase {
public:
    CInstOWL(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstOWL() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    int GetRequiredLibraryMask() override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    // The hosts this component binds from now on; the platform's by default.
    void SetBridgeHostFactory(OwlBridgeHostFactory factory);

private:
    void Start();
    bool CheckAvailable();
    void Poll();
    // The bound host with its bridge, binding and creating them when there is none.
    OwlBridgeHost* Host();
    void CallFailed();
    void DropHost();
    void Fire(int output, CallId id);

    OwlBridgeHostFactory m_factory;
    std::unique_ptr<OwlBridgeHost> m_host;
    bool m_connected = false;
    bool m_started = false;
    CString m_status;
    float m_value = 0;
    std::vector<float> m_values;
    std::vector<int> m_ids;
};
