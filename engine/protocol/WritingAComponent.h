#pragma once
// Writing a component: one page, read beside engine/protocol/CInst.h. Nothing includes this file;
// it only explains.
//
// A component is one class CInst<Name>, in the folder of its subsystem, that talks to
// other components only through the CInst protocol (engine/protocol/CInst.h) and its connectors.
// Its constructor has the factory's shape
//     CInst<Name>(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
// and passes typeId on to its base: the base builds the connectors from the type's
// catalogue row. Build nothing that needs an engine when synth is null (the toolbox
// makes sample components so).
//
// Asking the engine
// - Everything a component asks of its engine (sample rate, call ids, the scheduler,
//   repaints, the registry's export flag, the host-side calls, and the registration lists
//   and slots a component joins for itself) is IEngineServices, engine/protocol/services/EngineServices.h:
//       if (IEngineServices* engine = Engine())
//           engine->PostTimedEvent(event);
//   Engine() is null without an engine. In the constructor, where the engine arrives as
//   the synth parameter, EngineServicesOf(synth) gives the same. Pass synth on as it is
//   to the engine classes that take one (CSoundProcess, the listener bases). The engine
//   lock is process-wide (EngineLockScope, engine/protocol/services/EngineLock.h). A component never
//   includes engine/synth/CSynth.h.
//
// What to override
// - A green (event-driven value) component, e.g. stream/io/CInstStreamToFloat.h or
//   shell/presets/CInstPresetFloat.h:
//     R2L_GetFloat / R2L_GetInt / R2L_GetString ... answer a pull on an output;
//     L2R_TriggerId reacts to a trigger on an input: act once per call id
//       (CheckNewCallId with a field of your own), pull the inputs through
//       GetInputConnector(i), then send on with GetOutputConnector(j)->L2R_TriggerId
//       after RenewCallId; start a chain of your own with NextTriggerId;
//     LoadBin / SaveBin persist your own fields, in declaration order, after the
//       common record; branch on the file version, never change what is stored;
//     Register / Unregister join and leave the engine's listeners.
// - A stream component, e.g. stream/io/CInstStreamSamplePos.h: derive from
//   CInstStreamBase (stream/base/CInstStreamBase.h). The constructor registers the code
//   text under a key (UseCachedCode, else CompileAndCacheCode) and binds its external
//   symbols; the base answers R2L_GetOffset, R2L_Compile and R2L_InitData. Nothing on
//   the audio path allocates or locks.
// - A component whose inputs or outputs grow as they are linked (one unlinked spare after
//   the last linked one): keep a SpareConnectors of that side (engine/protocol/
//   SpareConnectors.h), call Ensure and Trim from UpdateInputProperties or
//   UpdateOutputProperties, answer GetInputConnector / GetOutputConnector with ForLink so
//   stored links rebuild, and read stored counts with ReadSpareCount. Inside the component
//   use m_inputs / m_outputs (GetInputConnector at the spare grows the side). Examples:
//   components/logic/CInstMultiplexer.h, CInstModMatrix.h.
// - A drawing component, e.g. components/gui/views/CInstViewShapes.h: derive from
//   CInstDrawPrimitive (components/gui/views/CInstDrawPrimitive.h) and override DrawSelf (or
//   Fill / Outline); the base passes L2R_Draw on down the View output and pulls areas,
//   colours and pens with PullArea, PullColour, PullPen.
//
// The two rows that make it exist
// 1. The catalogue row (its connectors, glyph and texts), in
//    catalogue/PrimitiveRows1.cpp .. PrimitiveRows3.cpp by type id, e.g.
//        Std(180, 0, "", "Stream", 0x3, 19106).Fl(19100),
//    The row format is catalogue/PrimitiveRow.h.
// 2. The factory row, in the registration table of your library
//    (engine/modules/EngineClasses.cpp, stream/StreamClasses.cpp, devices/DeviceClasses.cpp,
//    components/gui/GuiClasses.cpp, components/logic/LogicClasses.cpp,
//    components/data/DataClasses.cpp, components/system/SystemClasses.cpp,
//    components/hardware/HardwareClasses.cpp, shell/presets/PresetClasses.cpp,
//    ruby/RubyClasses.cpp, ruby/bridges/RubyBridgeClasses.cpp; the VST 2 product's own
//    rows are shell/vst2/Vst2FactoryRows.cpp): the type id, the type id the component carries
//    (0: the requested one) and the one create function, one row for each id it serves:
//        {180, 0, &CreateInstOf<CInstStreamSamplePos>},
//    (engine/protocol/InstClassEntry.h). A class whose constructor must know the id it
//    carries keeps its ids itself (static constexpr InstTypeId kTypeIds[], read with
//    CarriedTypeIdIn) and its table takes them with RowsOf<T>(), as
//    components/data/primitives/CInstAllCompare.h does. A new library's table joins
//    catalogue/all/AllComponentClasses.cpp, the one list every start-up registers.
//
// The tests to copy
// - tests/catalogue/all/all_component_classes_test.cpp checks your rows and your
//   registration (an id with two rows, an id that creates another type than its row
//   says); run it first.
// - Green: tests/stream/io/stream_end_points_test.cpp (AStreamToFloatSendsOnlyWhen...),
//   tests/shell/presets/preset_components_test.cpp; the small engine is
//   tests/support/EngineBench.h.
// - Stream: tests/stream/base/stream_base_test.cpp and
//   tests/stream/io/stream_end_points_test.cpp (TwoSamplePositionReadersFollow...).
// - Drawing: tests/components/gui/views/view_primitives_test.cpp, with the panel built by
//   tests/components/gui/views/PanelBuilder.h.
// - Through the deliverable and the test host: tests/tools/vst3host/host_presets_test.cpp.
