#pragma once
// The ZigBee coordinator (type 1037): on a connect trigger it checks that the ZigBee
// library is there, starts the process's one network with two settings and shows whether
// it is up and its status; withdrawing any coordinator stops the network. Every
// coordinator of every engine shows the same network (ZigBeeNetworkState). Connects
// triggered on any thread, and withdrawals, are carried out on the UI thread in order;
// the outputs fire there with the trigger's call id.
#include "components/x86/zigbee/CInstNetvox.h"

class CInstNetvoxUSB final : public CInstIOComponentBase {
public:
    CInstNetvoxUSB(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void Unregister() override;
    void OnAttach() override;
    bool WantsValueOnLink(int16_t input) override { return input > 0; }
    int GetRequiredLibraryMask() override { return 64; }
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;
    void OnSyncEvent(SyncEvent* event) override;

    // The UI thread: starts the network (first >= 0, second > 0), or stops it when up.
    static void Connect(int32_t first, int32_t second);
    static void StopNetwork();

private:
    void FireOutputs(CallId id);
};
