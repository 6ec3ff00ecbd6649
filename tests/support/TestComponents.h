#pragma once
// Components for tests: a resizable box, a probe that records what reaches it, and a
// source that answers every value request with values the test sets.
#include "engine/protocol/CInst.h"

#include <optional>
#include <thread>
#include <vector>

struct ProbeTrigger {
    CallId id;
    std::thread::id thread;
    int16_t input;
};

// A resizable component of 4 x 3 grid units at first.
class CSizedInst : public CInst {
public:
    using CInst::CInst;
    Gdiplus::RectF* GetBoundingRect(Gdiplus::RectF* out, float zoom) override
    {
        *out = Gdiplus::RectF(float(GetX()) * zoom, float(GetY()) * zoom, width * zoom, height * zoom);
        return out;
    }
    void SetSize(float w, float h) override
    {
        width = w;
        height = h;
    }
    bool IsResizable() override { return true; }
    float width = 4;
    float height = 3;
};

// Records the call id, thread and input of every trigger, the kinds of the mouse events
// it gets and the capture requests that reach it. With relay set it passes each trigger
// on through output 0 (renewing the call id as components do), so a probe linked to
// itself makes a loop.
class CProbeInst : public CInst {
public:
    using CInst::CInst;

    void L2R_TriggerId(CallId id, int16_t input) override;
    void L2R_Mouse(CallId id, CMouseEvent* event, int16_t input) override;
    void R2L_SetMouseCapture(CallId id, CLink* via, int16_t output) override;
    void L2R_ReLinkAll(CallId id, int16_t input) override;

    std::vector<ProbeTrigger> triggers;
    std::vector<int> mouseKinds;
    std::vector<CLink*> captureLinks;
    std::vector<CallId> relinks;
    bool relay = false;
    bool handleMouse = false;             // marks every mouse event handled
    std::vector<CProbeInst*>* order = nullptr; // when set, every trigger and mouse event appends the probe
};

// Answers the value requests of every output with its fields (a missing array answers
// null) and counts the requests it answered; with recordPullIds set it also records the
// call id of each (which allocates: leave it off on the audio path).
class CValueInst : public CInst {
public:
    using CInst::CInst;

    int R2L_GetInt(CallId id, int16_t output) override;
    float R2L_GetFloat(CallId id, int16_t output) override;
    bool R2L_GetBoolean(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    std::vector<int>* R2L_GetIntArray(CallId id, int16_t output) override;
    std::vector<float>* R2L_GetFloatArray(CallId id, int16_t output) override;
    std::vector<CString>* R2L_GetStringArray(CallId id, int16_t output) override;
    Gdiplus::ARGB* R2L_GetColor(CallId id, int16_t output) override;
    Gdiplus::RectF* R2L_GetArea(CallId id, int16_t output) override;
    Gdiplus::Pen* R2L_GetPen(CallId id, float scale, int16_t output) override;
    Gdiplus::Font* R2L_GetFont(CallId id, float scale, int16_t output) override;
    Gdiplus::StringFormat* R2L_GetStringFormat(CallId id, int16_t output) override;
    Gdiplus::Bitmap* R2L_GetBitmap(CallId id, int16_t output) override;
    cv::Mat* R2L_GetMat(CallId id, int16_t output) override;

    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    CString stringValue;
    std::optional<std::vector<int>> ints;
    std::optional<std::vector<float>> floats;
    std::optional<std::vector<CString>> strings;
    std::optional<Gdiplus::ARGB> colour;
    std::optional<Gdiplus::RectF> area;
    // Drawing objects the test owns; answered as they are, null when unset.
    Gdiplus::Pen* pen = nullptr;
    Gdiplus::Font* font = nullptr;
    Gdiplus::StringFormat* stringFormat = nullptr;
    Gdiplus::Bitmap* bitmap = nullptr;
    // An image matrix; only its address travels.
    cv::Mat* mat = nullptr;
    int asked = 0;
    bool recordPullIds = false;
    std::vector<CallId> pullIds;

private:
    void Asked(CallId id);
};
