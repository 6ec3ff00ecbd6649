/*
 * Describes parameters to the host and carries their values both ways. The host walks the indices
 * below getParameterCount to collect each ParameterInfo, and from then on addresses a parameter by
 * its id, not its index. Values cross the interface normalized, with conversions to plain values
 * and text on the controller. Edits made in the plug-in's own view travel the other way, through
 * the IComponentHandler given to setComponentHandler.
 */
#pragma once
// The control half of a plug-in: its parameters and their texts, and the host's
// callback that learns of edits made in the plug-in.
#include "platform/vst3/IBStream.h"
#include "platform/vst3/IPluginFactory.h"

namespace vst3 {

// A declaration is enough for the pointer createView returns; code that calls the view needs
// IPlugView.h as well.
class IPlugView;

// Filled in by getParameterInfo and read by the other binary, so field order and sizes are fixed.
// The texts are arrays inside the record, which leaves the caller nothing to free.
struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };

    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // Counts the steps between values, not the values: 1 is a two-state switch, 3 gives four
    // values.
    int32 stepCount; // 0: continuous
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// The flags of restartComponent.
enum RestartFlags : int32 {
    // Each flag has its own bit, so one restartComponent call can report several changes:
    // kParamValuesChanged | kLatencyChanged is 4 | 8 = 12.
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
    kNoteExpressionChanged = 1 << 6,
    kIoTitlesChanged = 1 << 7,
    kPrefetchableSupportChanged = 1 << 8,
    kRoutingInfoChanged = 1 << 9,
};

enum KnobModes : KnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

class IComponentHandler : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);

    // An edit is a bracket: beginEdit, any number of performEdit calls, then endEdit, all with the
    // same id. The host relies on the bracket to know when a gesture such as a knob drag starts
    // and stops.
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;

protected:
    ~IComponentHandler() = default;
};

// Extends FUnknown, not IComponentHandler, so it has to be asked for through queryInterface; a
// cast from IComponentHandler would be wrong. Null from ComPtr::As means the host does not offer
// it.
class IComponentHandler2 : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);

    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name) = 0;
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;

protected:
    ~IComponentHandler2() = default;
};

class IEditController : public IPluginBase {
public:
    using Base = IPluginBase;
    static constexpr Uid iid = MakeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);

    // Receives the state of the component, so that the controller's parameters can follow it;
    // setState and getState deal with the controller's own data.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                          String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, TChar* string,
                                          ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // name is a view type such as "editor"; null when there is no such view.
    virtual IPlugView* createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

// Not part of the IEditController chain: a ComObject must list both interfaces to answer both ids.
class IEditController2 : public FUnknown {
public:
    using Base = FUnknown;
    static constexpr Uid iid = MakeUid(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);

    virtual tresult setKnobMode(KnobMode mode) = 0;
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;

protected:
    ~IEditController2() = default;
};

// The view type of a plug-in's editor.
constexpr const char* kEditorViewType = "editor";

static_assert(offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
// Two ids and three 256-byte texts put this double at 4 + 768 + 4 = 776, a multiple of 8, so the
// layout needs no padding and is the same for 32 and 64 bits.
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(ParameterInfo) == 792);

} // namespace vst3
