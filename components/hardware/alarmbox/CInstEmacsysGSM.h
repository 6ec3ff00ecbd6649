#pragma once
// The text-message component (type 1005): sends and receives text messages through the
// modem of the alarm box whose number input 0 gives. Each trigger of input 0 runs one
// receive step, one send step and one poll step on that box; linking the box component's
// number output gives one step per tick. The component keeps the box's number, never the
// box: every trigger finds the box anew and holds it for its run.
#include "engine/protocol/CInst.h"

#include <memory>
#include <vector>

class CEmacsysDevice;

class CInstEmacsysGSM : public CInst {
public:
    CInstEmacsysGSM(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    ~CInstEmacsysGSM() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    void UpdateInputProperties(int16_t input) override;
    bool WantsValueOnLink(int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

private:
    // The box the number of input 0 names now, or none; updates the connection state.
    std::shared_ptr<CEmacsysDevice> SelectBox();
    void ReceiveStep(CEmacsysDevice& box);
    void SendStep(CEmacsysDevice& box);
    void PollStep(CEmacsysDevice& box);
    void FinishSend(CEmacsysDevice& box);
    void SetSendStatus(int status);
    void QueueMessage();
    void StoreReceived(const CString& text, const CString& sender);
    void Fire(int output);
    int InputInt(int input);
    CString InputString(int input);

    int m_number = 0; // of the box selected by the last trigger of input 0; 0 for none
    int m_shownSignal = 0;
    int m_sendStatus = 0;
    int m_connection = 0;
    std::vector<CString> m_receivedTexts;
    std::vector<CString> m_senders;
    std::vector<CString> m_outgoingTexts;
    std::vector<CString> m_outgoingNumbers;
    int m_statusPolls = 0;
    int m_signalPolls = 0;
    int m_sendWait = 0;
};
