#pragma once
// The accumulating drag components: the distance dragged, times the multiplier, moves a
// value they keep, clamp, store with the schematic and take from a set input. Mode 1
// wraps the hidden pointer back to the start near the work area's edges, so a drag
// never stops at the edge of the screen.
#include "components/gui/mouse/CInstMouseDragBase.h"

// One axis of a drag. When the multiplier changes mid-drag the offset counts on from the
// last coordinate, so the value moves on smoothly instead of jumping by the offset so
// far times the new multiplier.
struct DragAxis {
    float base = 0;
    float value = 0;
    float start = 0;  // the coordinate the offset counts from
    float origin = 0; // the coordinate the drag began at, where a wrap returns the pointer
    float multiplier = 0;
    float last = 0;

    void Begin(float coordinate, float m);
    void Move(float coordinate, float m, float minimum, float maximum);
    // The pointer went back to where the drag began: the value goes on from there.
    void Rebase();
};

float ClampDragValue(float value, float minimum, float maximum);

// Axis 0 follows x (type 110), axis 1 follows y (type 108).
template <int Axis>
class CInstMouseDragAcu : public CInstMouseDragBase {
public:
    using CInstMouseDragBase::CInstMouseDragBase;
    void L2R_TriggerId(CallId id, int16_t input) override;
    float R2L_GetFloat(CallId, int16_t) override { return m_axis.value; }
    int R2L_GetInt(CallId, int16_t) override { return int(m_axis.value); }
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void Start(CallId id, CMouseEvent* event) override;
    void Drag(CMouseEvent* event) override;
    void End(CallId id, CMouseEvent* event) override;
    bool PastWorkAreaEdge();

    DragAxis m_axis;
    ScreenRect m_work;
    CallId m_lastSetId = 0;
};

using CInstMouseDragAcuX = CInstMouseDragAcu<0>;
using CInstMouseDragAcuY = CInstMouseDragAcu<1>;
extern template class CInstMouseDragAcu<0>;
extern template class CInstMouseDragAcu<1>;

class CInstMouseDragAcuXY : public CInstMouseDragBase {
public:
    using CInstMouseDragBase::CInstMouseDragBase;
    void L2R_TriggerId(CallId id, int16_t input) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    int R2L_GetInt(CallId id, int16_t output) override { return int(R2L_GetFloat(id, output)); }
    void LoadBin(CArchive& ar, int16_t fileVersion) override;
    void SaveBin(CArchive& ar) override;

private:
    void Start(CallId id, CMouseEvent* event) override;
    void Drag(CMouseEvent* event) override;
    void End(CallId id, CMouseEvent* event) override;

    DragAxis m_x;
    DragAxis m_y;
    ScreenRect m_work;
    CallId m_lastSetXId = 0;
    CallId m_lastSetYId = 0;
};
