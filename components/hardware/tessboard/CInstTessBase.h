#pragma once
// The base of the I/O board's peripheral components. Input 0 is linked to a spur output
// of a board; the link code it carries names the board by its number and the spur. The
// base resolves that link whenever input 0 fires, asks the kind whether it may use the
// spur, queues the attach command and hands the kind's commands to the board.
//
// Only the board's number is kept between calls, never a pointer: every call finds the
// board again under the board list's lock, so a destroyed board is never reached. Claims
// on the board are released when the peripheral is removed or destroyed.
#include "engine/protocol/CInst.h"
#include "engine/protocol/PanelHitInfo.h"

#include <atomic>

class CInstTessboard;

enum class SpurClaim { none, pairShared, pairAlone, buzzer };

struct TessKind {
    int typeCode;       // the byte of the kind in commands and replies
    int minimumDigits;  // the shortest payload text the kind decodes
    SpurClaim claim;
    int titleId;        // the string resources of its name and description follow it
};

class CInstTessBase : public CInst {
public:
    CInstTessBase(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y, const TessKind& kind);
    ~CInstTessBase() override;

    CString GetTypeName() override;
    CString GetTypeDescription() override;
    void OnAttach() override;
    void Unregister() override;
    void OnReinsert() override;
    void Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int drawFlags) override;
    void SchematicMouseEvent(CMouseEvent* event) override;
    PanelHitInfo* SchematicHitTest(Gdiplus::PointF* point) override;
    void UpdateInputProperties(int16_t input) override;
    bool WantsValueOnLink(int16_t input) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    void L2R_TriggerId(CallId id, int16_t input) override;

    bool IsLinked() const { return m_boardNumber != 0; }
    bool IsRefused() const { return m_refused; }
    int SpurIndex() const { return m_spur; }

protected:
    // Tells why the board refused the peripheral (a press on the badge). UI thread.
    virtual void ShowRefusal();
    // Under the board list's lock.
    virtual bool AcceptsBoard(CInstTessboard& board, int spur);
    virtual void OnDetached(CInstTessboard* oldBoard, int oldSpurIndex);
    // Not under the lock.
    virtual void OnBoardLost();
    virtual void OnBoardFound();
    virtual void ResetValues() {}
    virtual void OnBoardData(CallId) {}
    // The kind's command for an input other than 0, while linked.
    virtual void SendCommand(int) {}

    // The spur number and type code, empty while not linked.
    CString GetCommandPrefix() const;
    // "2343", the prefix and the payload; false (dropped) while not linked.
    bool SendPayload(const CString& payload);
    // The spur's payload text, or empty when shorter than the kind decodes.
    CString BoardPayload();
    // Whether the board reached is on the serial transport.
    bool BoardIsSerial();
    void Fire(int output);
    void FireAll();
    void TriggerInputs(int first, int last);
    int InputInt(int input);
    float InputFloat(int input);
    bool InputBoolean(int input);
    CString InputString(int input);
    template <class T>
    void Store(T& field, T value, int output)
    {
        if (field == value)
            return;
        field = value;
        Fire(output);
    }

private:
    void ResolveBoard();
    int ReadLinkCode();
    void SendAttach();
    void LeaveBoard();

    const TessKind& m_kind;
    std::atomic<int> m_boardNumber{0}; // set under the board list's lock
    int m_spur = 0;
    bool m_attachSent = false;
    std::atomic<bool> m_refused{false}; // drawn on the UI thread
    PanelHitInfo m_hit;                 // what a hit on the badge answers
};
