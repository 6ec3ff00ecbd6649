#pragma once
// What the drag components share: the dragging flag, the pointer mode read at the start
// (0 leaves the pointer alone, any other hides it for the drag, 1 also puts it back where
// the drag began) and the screen position the drag began at. A component removed or
// deleted in mid-drag lets its capture go and shows the pointer it hid, since the
// pointer would otherwise stay hidden after the panel is gone.
#include "engine/protocol/CInst.h"
#include "engine/protocol/services/EngineServices.h"

class CInstMouseDragBase : public CInst {
public:
    using CInst::CInst;
    ~CInstMouseDragBase() override;

    // Kind 0 while not dragging starts, kind 4 while dragging moves, kind 2 while dragging
    // ends; the plain drag answers every kind itself.
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    void OnRemove() override;
    void ClearConnectorsAndCleanup() override;
    bool R2L_GetBoolean(CallId, int16_t) override { return m_dragging; }

protected:
    virtual void Start(CallId, CMouseEvent*) {}
    virtual void Drag(CMouseEvent*) {}
    virtual void End(CallId, CMouseEvent*) {}
    // The pointer position is remembered; the pointer is hidden unless the mode is 0.
    void BeginPointer(int mode);
    // Shows the pointer it hid and, in mode 1, puts it back; the mode returns to 0.
    void EndPointer();
    // Puts the pointer back at the drag's start.
    void ReturnPointer();
    // The pointer's screen position.
    void ReadPointer(int* x, int* y);
    int PointerMode() const { return m_mode; }

    bool m_dragging = false;

private:
    // In mid-drag: the capture is let go and the pointer shown.
    void AbandonDrag();

    int m_mode = 0;
    bool m_hidden = false;
    int m_startX = 0;
    int m_startY = 0;
};
