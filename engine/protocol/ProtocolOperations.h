#pragma once
// The protocol operations that connectors, links, modules, module boundaries and wireless
// links pass on, one row each. CInst takes its neutral defaults from here, and the
// forwarders (engine/protocol/ProtocolForwarding.h) their plain forwarding; an operation that does
// more than pass the call on is written by hand where it does so. A new operation is one
// new row.
//
// OP(direction, reach, result, name, params, args, index, neutral) /* meaning */
//   direction  R2L: asked upstream, of the producer; L2R: sent downstream, to the consumer.
//   reach      how far the operation travels: LINKS (links and connectors only), MODULES
//              (also across a module's ports), BOUNDARIES (also out through the module
//              input and output components), WIRELESS (also over wireless links).
//   params     the connector form, as connectors and links take it; args its arguments.
//   index      where a component takes the index of its connector in the connector form:
//              FIRST, SECOND, SIXTH, LAST, or NONE (the component form is the same).
//   neutral    the answer where the operation goes no further (empty without answer).
//
// Written by hand everywhere, so not listed: R2L_SetMouseCapture (the link the capture
// came through travels with it), R2L_SetInOutType and L2R_ReLinkAll (type setting and
// relinking, with logic of their own in CInst).
#define CORVANE_PROTOCOL_OPERATIONS(OP) \
    OP(R2L, WIRELESS,   void,                   R2L_AllocateOffsets, (CallId id, int* nextOffset), (id, nextOffset), LAST, ) /* stream compilation: take data offsets, once per call id */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusAllocateOffsets, (CString bus, CallId id, OffsetAllocator* allocator), (bus, id, allocator), LAST, ) /* the same for a bus member */ \
    OP(R2L, WIRELESS,   void,                   R2L_Compile, (CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength), (id, target, section, buffer, codeLength), LAST, ) /* emit the stream code of a section, upstream first */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusCompile, (CString bus, CallId id, CompileTarget* target, int section, CodeBuffer* buffer, int* codeLength), (bus, id, target, section, buffer, codeLength), LAST, ) /* the same for a bus member */ \
    OP(R2L, WIRELESS,   int,                    R2L_InitSound, (CallId id, PolySectionRecord* record), (id, record), LAST, 0) /* prepare the poly section of a sound process */ \
    OP(R2L, WIRELESS,   void,                   R2L_InitData, (CallId id, CSoundProcess* process), (id, process), LAST, ) /* initialise the stream data of a sound process */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusInitData, (CString bus, CallId id, void* data), (bus, id, data), LAST, ) /* the same for a bus member */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusInitSound, (CString bus, CallId id, PolySectionRecord* record), (bus, id, record), LAST, ) /* the same for a bus member */ \
    OP(R2L, WIRELESS,   int,                    R2L_GetOffset, (CallId id), (id), LAST, 0) /* the data offset of the stream value */ \
    OP(R2L, WIRELESS,   int,                    R2L_BusGetOffset, (CString bus, CallId id), (bus, id), LAST, 0) /* the data offset of a bus member */ \
    OP(R2L, WIRELESS,   void,                   R2L_ReleaseMouseCapture, (CallId id), (id), LAST, ) /* the component downstream lets the mouse go */ \
    OP(R2L, WIRELESS,   bool,                   R2L_GetBoolean, (CallId id), (id), LAST, false) /* the output's value as a boolean, in the output's own type */ \
    OP(R2L, WIRELESS,   int,                    R2L_GetInt, (CallId id), (id), LAST, 0) /* the output's value as an int */ \
    OP(R2L, WIRELESS,   float,                  R2L_GetFloat, (CallId id), (id), LAST, 0.0f) /* the output's value as a float */ \
    OP(R2L, WIRELESS,   CString,                R2L_GetString, (CallId id), (id), LAST, CString()) /* the output's value as a string */ \
    OP(R2L, WIRELESS,   Gdiplus::RectF*,        R2L_GetArea, (CallId id), (id), LAST, nullptr) /* an area in grid units */ \
    OP(R2L, WIRELESS,   Gdiplus::StringFormat*, R2L_GetStringFormat, (CallId id), (id), LAST, nullptr) /* a text layout */ \
    OP(R2L, LINKS,      PointArrayRef*,         R2L_GetPointArray, (CallId id), (id), LAST, nullptr) /* a point list; it crosses no module port */ \
    OP(R2L, WIRELESS,   Gdiplus::ARGB*,         R2L_GetColor, (CallId id), (id), LAST, nullptr) /* a colour (ARGB) */ \
    OP(R2L, WIRELESS,   Gdiplus::Pen*,          R2L_GetPen, (CallId id, float scale), (id, scale), LAST, nullptr) /* a pen at the scale */ \
    OP(R2L, WIRELESS,   Gdiplus::Font*,         R2L_GetFont, (CallId id, float scale), (id, scale), LAST, nullptr) /* a font at the scale */ \
    OP(R2L, WIRELESS,   Gdiplus::Bitmap*,       R2L_GetBitmap, (CallId id), (id), LAST, nullptr) /* a bitmap */ \
    OP(R2L, LINKS,      cv::Mat*,               R2L_GetMat, (CallId id), (id), LAST, nullptr) /* an image component's own matrix; it crosses no module port and no wireless link, the bitmap does */ \
    OP(R2L, WIRELESS,   CMemBlock*,             R2L_GetMem, (CallId id), (id), LAST, nullptr) /* a memory block */ \
    OP(R2L, WIRELESS,   std::vector<int>*,      R2L_GetIntArray, (CallId id), (id), LAST, nullptr) /* an int array */ \
    OP(R2L, WIRELESS,   std::vector<float>*,    R2L_GetFloatArray, (CallId id), (id), LAST, nullptr) /* a float array */ \
    OP(R2L, WIRELESS,   std::vector<CString>*,  R2L_GetStringArray, (CallId id), (id), LAST, nullptr) /* a string array */ \
    OP(R2L, WIRELESS,   BitmapArray*,           R2L_GetBitmapArray, (CallId id), (id), LAST, nullptr) /* a bitmap array */ \
    OP(R2L, WIRELESS,   MemArray*,              R2L_GetMemArray, (CallId id), (id), LAST, nullptr) /* a memory block array */ \
    OP(R2L, WIRELESS,   float,                  R2L_BusGetFloat, (CString bus, CallId id), (bus, id), LAST, 0.0f) /* a bus member as a float */ \
    OP(R2L, WIRELESS,   int,                    R2L_BusGetInt, (CString bus, CallId id), (bus, id), LAST, 0) /* a bus member as an int */ \
    OP(R2L, WIRELESS,   CString,                R2L_BusGetString, (CString bus, CallId id), (bus, id), LAST, CString()) /* a bus member as a string */ \
    OP(R2L, WIRELESS,   Gdiplus::RectF*,        R2L_BusGetArea, (CString bus, CallId id), (bus, id), LAST, nullptr) /* a bus member's area */ \
    OP(R2L, WIRELESS,   Gdiplus::ARGB*,         R2L_BusGetColor, (CString bus, CallId id), (bus, id), LAST, nullptr) /* a bus member's colour */ \
    OP(R2L, WIRELESS,   Gdiplus::Pen*,          R2L_BusGetPen, (CString bus, CallId id, float scale), (bus, id, scale), LAST, nullptr) /* a bus member's pen */ \
    OP(R2L, WIRELESS,   std::vector<int>*,      R2L_BusGetIntArray, (CString bus, CallId id), (bus, id), LAST, nullptr) /* a bus member's int array */ \
    OP(R2L, WIRELESS,   std::vector<float>*,    R2L_BusGetFloatArray, (CString bus, CallId id), (bus, id), LAST, nullptr) /* a bus member's float array */ \
    OP(R2L, WIRELESS,   std::vector<CString>*,  R2L_BusGetStringArray, (CString bus, CallId id), (bus, id), LAST, nullptr) /* a bus member's string array */ \
    OP(R2L, WIRELESS,   bool,                   R2L_BusGetBoolean, (CString bus, CallId id), (bus, id), LAST, false) /* a bus member as a boolean, in the member's own type */ \
    OP(R2L, WIRELESS,   bool,                   R2L_GetVstCanDo, (CallId id, CString capability), (id, capability), LAST, false) /* the host's capability query; only the VST 2 capability component answers */ \
    OP(R2L, WIRELESS,   CInstCustom*,           R2L_GetInstCustom, (CallId id), (id), LAST, nullptr) /* a module */ \
    OP(R2L, WIRELESS,   void,                   R2L_Redraw, (CallId id), (id), LAST, ) /* repaint what shows the value */ \
    OP(R2L, WIRELESS,   void,                   R2L_RedrawArea, (CallId id, Gdiplus::RectF* area), (id, area), LAST, ) /* repaint an area of it */ \
    OP(R2L, WIRELESS,   void,                   R2L_PresetFloatAutomation, (CallId id, float value), (id, value), LAST, ) /* a preset value automated by the host */ \
    OP(R2L, WIRELESS,   void,                   R2L_PresetFloatAutomationRecording, (CallId id, int begin), (id, begin), LAST, ) /* automation recording begins (1) or ends (0) */ \
    OP(R2L, WIRELESS,   Gdiplus::RectF*,        R2L_GetViewArea, (CallId id), (id), LAST, nullptr) /* the area of the view chain */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusSetInOutType, (CString bus, CallId id, int type), (bus, id, type), LAST, ) /* a consumer names a bus member's concrete stream type */ \
    OP(R2L, WIRELESS,   Gdiplus::ColorMatrix*,  R2L_GetColorMatrix, (CallId id), (id), LAST, nullptr) /* a colour matrix */ \
    OP(R2L, WIRELESS,   Gdiplus::ColorMatrix*,  R2L_BusGetColorMatrix, (CString bus, CallId id), (bus, id), LAST, nullptr) /* a bus member's colour matrix */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusGetNames, (CallId id, BusNameList* names), (id, names), LAST, ) /* add the bus member names */ \
    OP(R2L, WIRELESS,   CInstModuleGui*,        R2L_GetModuleGui, (CallId id), (id), LAST, nullptr) /* a module panel */ \
    OP(R2L, BOUNDARIES, void,                   R2L_GetPolyStreamEndPoints, (CallId id, PolyEndPointList* list), (id, list), LAST, ) /* add the poly stream end points upstream */ \
    OP(R2L, WIRELESS,   void,                   R2L_BusGetPolyStreamEndPoints, (CString bus, CallId id, PolyEndPointList* list), (bus, id, list), LAST, ) /* the same through a bus */ \
    OP(R2L, WIRELESS,   CSchematicControlArea*, R2L_GetWndArea, (CallId id, Gdiplus::RectF* area, float zoom), (id, area, zoom), LAST, nullptr) /* where the view chain's front panel appears in a window */ \
    OP(L2R, WIRELESS,   PanelHitInfo*,          L2R_GetMousePositionInfo, (CallId id, Gdiplus::PointF* point), (id, point), LAST, nullptr) /* what lies under the mouse on a front panel */ \
    OP(L2R, WIRELESS,   void,                   L2R_TriggerId, (CallId id), (id), LAST, ) /* the value at the input changed: pull it */ \
    OP(L2R, WIRELESS,   void,                   L2R_BusTriggerId, (CString bus, CallId id), (bus, id), LAST, ) /* a bus member changed */ \
    OP(L2R, WIRELESS,   void,                   L2R_Midi, (CallId id, CMidiMessage* message), (id, message), LAST, ) /* a MIDI message */ \
    OP(L2R, WIRELESS,   void,                   L2R_MidiAllNotesOff, (CallId id), (id), LAST, ) /* every note ends */ \
    OP(L2R, WIRELESS,   void,                   L2R_GetGuiItems, (CallId id, GuiItemList* items), (id, items), LAST, ) /* GUI components add themselves */ \
    OP(L2R, WIRELESS,   void,                   L2R_GetPresetInsts, (InstList* list), (list), LAST, ) /* preset components add themselves */ \
    OP(L2R, WIRELESS,   void,                   L2R_Mouse, (CallId id, CMouseEvent* event), (id, event), LAST, ) /* a front-panel mouse event; its handled mark stops delivery */ \
    OP(L2R, WIRELESS,   void,                   L2R_Draw, (CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX, int offsetY, void* extra), (id, graphics, zoom, offsetX, offsetY, extra), SIXTH, ) /* draw on the panel at zoom pixels per grid unit */ \
    OP(L2R, WIRELESS,   void,                   L2R_SetVstParameter, (CallId id, int parameter, float value), (id, parameter, value), LAST, ) /* the host sets a parameter */ \
    OP(L2R, WIRELESS,   void,                   L2R_SetNProgs, (CallId id, bool flag), (id, flag), SECOND, ) /* the number of programs changed */ \
    OP(L2R, WIRELESS,   void,                   L2R_SetCurrentProg, (CallId id, int program), (id, program), SECOND, ) /* the current program changed */ \
    OP(L2R, WIRELESS,   void,                   L2R_ClearCurrentProg, (int value), (value), FIRST, ) /* the current program is cleared */ \
    OP(L2R, WIRELESS,   void,                   L2R_SaveCurrentProg, (), (), LAST, ) /* the current program is saved */ \
    OP(L2R, WIRELESS,   void,                   L2R_SetLock, (int lock), (lock), LAST, ) /* presets are locked or unlocked */ \
    OP(L2R, WIRELESS,   RuleObject*,            L2R_GetRule, (CallId id), (id), LAST, nullptr) /* the rule of the first consumer */ \
    OP(L2R, WIRELESS,   void,                   L2R_ReLink, (CallId id), (id), LAST, ) /* relink */ \
    OP(L2R, WIRELESS,   void,                   L2R_OffsetChange, (CallId id, CInst* source), (id, source), LAST, ) /* the source's data offsets moved */ \
    OP(L2R, WIRELESS,   void,                   L2R_BusReLink, (CString bus, CallId id), (bus, id), LAST, ) /* relink a bus member */ \
    OP(L2R, WIRELESS,   void,                   L2R_BusOffsetChange, (CallId id, CInst* source, CString bus), (id, source, bus), LAST, ) /* a bus member's offsets moved */ \
    OP(L2R, WIRELESS,   void,                   L2R_GetWirelessOuts, (CallId id, WirelessOutList* list), (id, list), LAST, ) /* Wireless Outs add themselves */ \
    OP(L2R, WIRELESS,   void,                   L2R_ViewAreaChanged, (CallId id), (id), LAST, ) /* the view area changed */ \
    OP(L2R, WIRELESS,   void,                   L2R_VoiceNew, (CallId id, int voiceId, int note, int velocity, int layer, VoiceManager* manager), (id, voiceId, note, velocity, layer, manager), LAST, ) /* a voice manager starts a voice */ \
    OP(L2R, WIRELESS,   void,                   L2R_VoiceAttack, (CallId id, int voiceId, int note, int velocity, int layer), (id, voiceId, note, velocity, layer), LAST, ) /* a voice attacks */ \
    OP(L2R, WIRELESS,   void,                   L2R_VoiceUpdate, (CallId id, int voiceId, int note, int velocity, int layer), (id, voiceId, note, velocity, layer), LAST, ) /* a voice changes */ \
    OP(L2R, WIRELESS,   void,                   L2R_VoiceRelease, (CallId id, int voiceId, int note, int velocity, int layer), (id, voiceId, note, velocity, layer), LAST, ) /* a voice is released */ \
    OP(L2R, WIRELESS,   int,                    L2R_BusGetInputType, (CString bus, CallId id), (bus, id), LAST, 0) /* the type a consumer takes for a bus member */ \
    OP(L2R, LINKS,      void,                   L2R_PolyVoiceNew, (CallId id, int voiceId, float pitch, int hostValueBits, int layer, int velocity, VoiceManager* manager), (id, voiceId, pitch, hostValueBits, layer, velocity, manager), NONE, ) /* a poly voice starts */ \
    OP(L2R, LINKS,      void,                   L2R_PolyVoiceRelease, (CallId id, int voiceId), (id, voiceId), NONE, ) /* a poly voice is released */ \
    OP(L2R, LINKS,      void,                   L2R_PolyVoiceAttack, (CallId id, int voiceId, float pitch, int hostValueBits, int layer, int velocity), (id, voiceId, pitch, hostValueBits, layer, velocity), NONE, ) /* a poly voice attacks */ \
    OP(L2R, LINKS,      void,                   L2R_PolyVoiceUpdate, (CallId id, int voiceId, float pitch, int hostValueBits, int layer, int velocity), (id, voiceId, pitch, hostValueBits, layer, velocity), NONE, ) /* a poly voice changes */ \
    OP(L2R, WIRELESS,   void,                   T_Event, (CTimedEventBase* event), (event), LAST, ) /* a timed event delivered through the input */ \
    OP(L2R, WIRELESS,   bool,                   L2R_StreamIsActive, (CallId id), (id), LAST, false) /* a consumer downstream is active */ \
    OP(L2R, WIRELESS,   void,                   L2R_GetPolyStreamEndPoints, (CallId id, PolyEndPointList* list), (id, list), LAST, ) /* add the poly stream end points downstream */ \
    OP(L2R, WIRELESS,   void,                   L2R_BusGetPolyStreamEndPoints, (CString bus, CallId id, PolyEndPointList* list), (bus, id, list), LAST, ) /* the same through a bus */

// ---- The component form of a row --------------------------------------------------------
// The connector form with the connector index put in its place: for a parameter list
// CORVANE_COMPONENT_FORM(params, int16_t index, place), for arguments with index alone.
#define CORVANE_PROTOCOL_UNPACK(...) __VA_ARGS__
#define CORVANE_PROTOCOL_APPLY(macro, ...) macro(__VA_ARGS__)
#define CORVANE_INDEX_FIRST(index, ...) (index __VA_OPT__(, ) __VA_ARGS__)
#define CORVANE_INDEX_SECOND(index, first, ...) (first, index, __VA_ARGS__)
#define CORVANE_INDEX_SIXTH(index, a, b, c, d, e, ...) (a, b, c, d, e, index, __VA_ARGS__)
#define CORVANE_INDEX_LAST(index, ...) (__VA_ARGS__ __VA_OPT__(, ) index)
#define CORVANE_INDEX_NONE(index, ...) (__VA_ARGS__)
#define CORVANE_COMPONENT_FORM(list, index, place) \
    CORVANE_PROTOCOL_APPLY(CORVANE_INDEX_##place, index, CORVANE_PROTOCOL_UNPACK list)
// The index a component hands on, or -1 for an operation without one.
#define CORVANE_INDEX_VALUE_FIRST(index) index
#define CORVANE_INDEX_VALUE_SECOND(index) index
#define CORVANE_INDEX_VALUE_SIXTH(index) index
#define CORVANE_INDEX_VALUE_LAST(index) index
#define CORVANE_INDEX_VALUE_NONE(index) int16_t(-1)
#define CORVANE_INDEX_VALUE(index, place) CORVANE_INDEX_VALUE_##place(index)

// The neutral default of CInst: uses every parameter and answers the neutral value.
template <class... Args> constexpr void IgnoreProtocolArguments(const Args&...) {}
#define CORVANE_PROTOCOL_NEUTRAL(direction, reach, result, name, params, args, place, neutral) \
    virtual result name CORVANE_COMPONENT_FORM(params, int16_t index, place)                    \
    {                                                                                           \
        IgnoreProtocolArguments CORVANE_COMPONENT_FORM(args, index, place);                     \
        return neutral;                                                                         \
    }
