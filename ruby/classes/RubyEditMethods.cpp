/*
 * Implements what Ruby code can ask of its own component: sending values, scheduling calls,
 * redrawing, opening edit controls and changing settings. A function first resolves self to the
 * component and gives a neutral answer when it is gone. Outputs, scheduled calls and window
 * requests become events carrying a time, which the host takes in one of two queues, for the
 * engine or for the window. A Ruby value that travels this way is also held by the component under
 * a key, and the event carries the same key. Redraws, view queries, watches and settings act
 * directly, without an event.
 */
#include "ruby/classes/RubyEditMethods.h"

#include "catalogue/types/ConnectorType.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "platform/gdiplus/Font.h"
#include "engine/protocol/services/CTimedEventMIDI.h"
#include "engine/events/CTimedEventRubyValue.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/protocol/services/EngineServices.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/classes/RubyColorClass.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyEditClass.h"
#include "ruby/classes/RubyFontClass.h"
#include "ruby/classes/RubyMidiClass.h"
#include "ruby/classes/RubyModuleClasses.h"
#include "engine/modules/CInstCustom.h"
#include "ruby/host/RubyProtect.h"

#include <string>
#include <vector>

namespace {

// The component of self: TypeError for anything but a RubyEdit object; null once its
// component is gone.
CInstRubyEdit* ComponentOf(VALUE self)
{
    if (!RubyIsRubyEditObject(self))
        rb_raise(rb_eTypeError, "not a RubyEdit object");
    CInst* component = RubyEditComponentOf(self);
    // The type id test is what makes the static_cast valid; a component of another type is
    // answered like a missing one.
    return component && component->GetTypeId() == CInstRubyEdit::kTypeId ? static_cast<CInstRubyEdit*>(component)
                                                                         : nullptr;
}

// A time argument: a Float or an Integer; TypeError for nil, text and the rest.
double TimeArgument(VALUE value)
{
    if (!RB_FLOAT_TYPE_P(value) && !RB_INTEGER_TYPE_P(value))
        rb_raise(rb_eTypeError, "time must be a number");
    return RubyToDouble(value);
}

// The arguments of output and input after defaults: connector is still the Ruby designation, not
// yet looked up, and time is the current engine time unless a third argument was given.
struct Designated {
    VALUE connector;
    VALUE value;
    bool timed;
    double time;
};

// (value), (conn, value), (conn, value, time). Raises before anything is made.
Designated DesignatedArguments(int argc, const VALUE* argv, double now)
{
    // One argument is the value for connector 0, so output(5) sends 5 there, while output(1, 5)
    // sends 5 to connector 1. Callers must have checked that argc is at least 1, since with 0 this
    // would read past the arguments.
    Designated d{INT2FIX(0), argc == 1 ? argv[0] : argv[1], argc >= 3, now};
    if (argc >= 2)
        d.connector = argv[0];
    if (d.timed)
        d.time = TimeArgument(argv[2]);
    return d;
}

VALUE Output(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine || argc < 1)
        return Qnil;
    // Read once and used both as the default time and in the comparisons below, so an output
    // without a time compares exactly equal to now.
    const double now = engine->GetEventTime();
    const Designated d = DesignatedArguments(argc, argv, now);
    const int index = component->FindRubyOutput(d.connector);
    if (index < 0)
        return Qnil;
    CConnectorOut* connector = component->GetOutputConnector(int16_t(index));
    CRubyHost& host = GetRubyHost();
    if (connector->GetType() == ctMidi) {
        // A value that is no MIDI message falls through to the general path, even on a MIDI
        // connector. On this path no key is needed, because the event carries a message and not a
        // Ruby value.
        if (const CMidiMessage* message = RubyMidiMessageOf(d.value)) {
            auto* event = new CTimedEventMIDI(component);
            event->GetMessage().CopyFrom(*message);
            event->SetTime(d.time);
            event->SetConnector(connector);
            host.AddEngineOutput(event);
            return Qnil;
        }
    }
    // The value is held before an event or a collector entry refers to its key, so the key is
    // already valid when it is passed on.
    const int32_t key = int32_t(component->NextTriggerId());
    component->HoldPendingValue(key, d.value);
    // Value connectors go through the queue at any time, other types when the time lies ahead.
    // With now at 10, a trigger for 12 is queued here, while one for 10 or 9 goes on to the
    // immediate path below.
    if (connector->GetType() == ctValue || d.time > now) {
        // An output for this very moment also changes the stored value at once, so code that reads
        // the output before the event arrives sees the new value. One for a later time leaves the
        // stored value alone.
        if (d.time == now)
            component->SetOutputValue(index, d.value);
        auto* event = new CTimedEventValue(component, d.time);
        event->m_value = RubyValue(d.value);
        event->m_index = index;
        event->m_pendingKey = key;
        event->SetConnector(connector);
        // The event carries a Ruby value, which belongs to the interpreter's thread.
        event->SetForRubyThread(true);
        host.AddEngineOutput(event);
        return Qnil;
    }
    // Stored before anything is passed on, because the collector below receives just the index and
    // key and not the value.
    component->SetOutputValue(index, d.value);
    // While a collector is set, triggers are gathered there and no event is made. The two lists
    // run in parallel, entry i of one belonging to entry i of the other, so both must grow
    // together. An output sent twice is recorded twice.
    if (RubyDeferredOutputs* collector = component->GetCollector()) {
        collector->outputs.push_back(index);
        collector->keys.push_back(key);
        return Qnil;
    }
    auto* trigger = new CTimedEventTrigger;
    trigger->SetTime(d.time);
    trigger->SetConnector(connector);
    trigger->m_value = RubyValue(d.value);
    // The key of the held value travels as the call id here, where the queued value event uses its
    // pending key.
    trigger->m_callId = key;
    trigger->SetForRubyThread(true);
    host.AddWindowOutput(trigger);
    return Qnil;
}

VALUE Input(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine || argc < 1)
        return Qnil;
    // Unlike output, this has no immediate path: even without a time the value goes through the
    // engine's queue, so the call returns before the input receives it.
    const Designated d = DesignatedArguments(argc, argv, engine->GetEventTime());
    const int index = component->FindRubyInput(d.connector);
    if (index < 0)
        return Qnil;
    const int32_t key = int32_t(component->NextTriggerId());
    component->HoldPendingValue(key, d.value);
    auto* event = new CTimedEventValue(component, d.time);
    event->SetInputIndex(index);
    event->m_value = RubyValue(d.value);
    event->m_index = index;
    event->m_pendingKey = key;
    event->SetForRubyThread(true);
    GetRubyHost().AddEngineOutput(event);
    return Qnil;
}

VALUE ScheduleMethod(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    if (!component || !component->Engine() || argc < 2)
        return Qnil;
    // The name comes first and the time last, with the method's own arguments between them. For
    // ("play", 60, 100, 2.5) argc is 4, the time is 2.5 and the two values from argv + 1 form [60,
    // 100]. With just a name and a time the array is empty.
    const std::string name = RubyToText(argv[0]);
    if (name.empty())
        return Qnil;
    const double time = RubyToDouble(argv[argc - 1]);
    const VALUE arguments = rb_ary_new_from_values(argc - 2, argv + 1);
    const int32_t key = int32_t(component->NextTriggerId());
    // Holding the Array under one key covers all the arguments, as the Array refers to them.
    component->HoldPendingValue(key, arguments);
    auto* event = new CTimedEventScheduledMethod(component, time, CString(name.c_str(), int(name.size())));
    event->m_arguments = RubyValue(arguments);
    event->m_pendingKey = key;
    event->SetForRubyThread(true);
    GetRubyHost().AddEngineOutput(event);
    return Qnil;
}

VALUE Watch(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    if (!component || argc < 1)
        return Qnil;
    // With one argument that argument is the value and a fixed title is used; with two, the first
    // is the title.
    const VALUE value = argc >= 2 ? argv[1] : argv[0];
    const std::string name = argc >= 2 ? RubyToText(argv[0]) : std::string("Quick Watch");
    std::string text;
    // nil is written out because its to_s is an empty text, which would show nothing.
    if (NIL_P(value)) {
        text = "nil";
    } else if (value == Qfalse) {
        text = "false";
    } else {
        // to_s may be user code that raises. The protected call turns that into an outcome, so a
        // failing to_s leaves the previous watch in place, and no Ruby exception jumps over the
        // std::string objects here.
        RubyCallOutcome shown = RubyProtect([&] { return RubyToS(value); });
        if (!shown.ok || !RB_TYPE_P(shown.value, T_STRING))
            return Qnil;
        // Taken by length, so zero bytes inside the String do not cut the text short.
        text.assign(RSTRING_PTR(shown.value), size_t(RSTRING_LEN(shown.value)));
    }
    component->SetWatch(CString(name.c_str(), int(name.size())), CString(text.c_str(), int(text.size())));
    component->InvalidateEditor();
    return Qnil;
}

VALUE Time(VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    return engine ? DBL2NUM(engine->GetEventTime()) : Qnil;
}

VALUE Caption(VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    // Once the component is gone this gives an empty String, not nil, so Ruby code can go on
    // treating the caption as text.
    const CString name = component ? component->GetName() : CString();
    return RubyStringFromBytes(name.GetString(), name.GetLength());
}

// The input an optional first argument names (nil, false or nothing: input 0), -1 for none.
int OptionalInputOf(CInstRubyEdit& component, int argc, const VALUE* argv)
{
    // Accepting nil lets a caller skip the connector and still reach later arguments: redraw(nil,
    // area) means input 0.
    const VALUE designation = argc >= 1 && argv[0] != Qnil && argv[0] != Qfalse ? argv[0] : INT2FIX(0);
    return component.FindRubyInput(designation);
}

// The View input an optional connector names.
CConnectorIn* ViewInputOf(CInstRubyEdit& component, int argc, const VALUE* argv)
{
    return component.ViewInput(OptionalInputOf(component, argc, argv));
}

VALUE Redraw(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    if (!component)
        return Qnil;
    CConnectorIn* view = ViewInputOf(*component, argc, argv);
    if (!view)
        return Qnil;
    RubyRect rect;
    // A second argument that cannot be read as a rectangle is not an error; the whole view is
    // redrawn instead.
    if (argc >= 2 && RubyToRect(argv[1], 1.0f, rect)) {
        // The rectangle is a local passed by address, so it is valid for the duration of the call
        // alone.
        Gdiplus::RectF area(rect.x, rect.y, rect.width, rect.height);
        view->R2L_RedrawArea(component->NextTriggerId(), &area);
    } else {
        view->R2L_Redraw(component->NextTriggerId());
    }
    return Qnil;
}

// getViewPos and getViewSize: two numbers of the View input's view area, nil without one.
template <bool Position>
VALUE ViewAreaPart(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    CConnectorIn* view = component ? ViewInputOf(*component, argc, argv) : nullptr;
    // Asks the view directly and needs the answer now, so this cannot be deferred like the
    // requests that change the view. A null area covers a missing component, a missing view and a
    // view without an area.
    Gdiplus::RectF* area = view ? view->R2L_GetViewArea(component->NextTriggerId()) : nullptr;
    if (!area)
        return Qnil;
    return Position ? rb_ary_new_from_args(2, DBL2NUM(area->X), DBL2NUM(area->Y))
                    : rb_ary_new_from_args(2, DBL2NUM(area->Width), DBL2NUM(area->Height));
}

// (value) or (conn, value): the View input and the value argument.
struct ViewRequest {
    CConnectorIn* view;
    VALUE value;
};

ViewRequest ViewRequestOf(CInstRubyEdit& component, int argc, VALUE* argv)
{
    if (argc < 1)
        return {nullptr, Qnil};
    // An argc of 0 is passed on so that the lone argument is not mistaken for a connector. In the
    // two-argument form an argc of 1 exposes the connector alone.
    if (argc == 1)
        return {ViewInputOf(component, 0, nullptr), argv[0]};
    return {ViewInputOf(component, 1, argv), argv[1]};
}

VALUE SetViewSize(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine)
        return Qnil;
    const ViewRequest request = ViewRequestOf(*component, argc, argv);
    const VALUE size = request.value;
    if (!request.view || !RB_TYPE_P(size, T_ARRAY) || RARRAY_LEN(size) < 2)
        return Qnil;
    // Accepts a size or a whole rectangle, whose last two numbers are the size: [300, 200] and
    // [10, 20, 300, 200] both give 300 by 200. An Array of three uses its first two.
    const long first = RARRAY_LEN(size) >= 4 ? 2 : 0;
    const float values[2] = {RubyToScaledFloat(RARRAY_AREF(size, first), 1.0f),
                             RubyToScaledFloat(RARRAY_AREF(size, first + 1), 1.0f)};
    GetRubyHost().AddWindowOutput(
        new CTimedEventSetViewSize(engine->GetEventTime(), request.view, request.view->GetIndex(), values));
    return Qnil;
}

VALUE ShowInParent(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine)
        return Qnil;
    const ViewRequest request = ViewRequestOf(*component, argc, argv);
    // Insists on true or false themselves; nil, 0 or a text changes nothing, although Ruby would
    // count the last two as true.
    if (!request.view || (request.value != Qtrue && request.value != Qfalse))
        return Qnil;
    GetRubyHost().AddWindowOutput(new CTimedEventSetShowInParent(engine->GetEventTime(), request.view,
                                                                 request.view->GetIndex(), request.value == Qtrue));
    return Qnil;
}

// The marks of a drop list: an Array of numbers, or one number of 0 or more.
void MarksOf(VALUE value, std::vector<int32_t>& marks)
{
    if (RB_TYPE_P(value, T_ARRAY)) {
        std::vector<int> list;
        RubyArrayToIntList(value, list);
        marks.assign(list.begin(), list.end());
    } else if (RB_INTEGER_TYPE_P(value) || RB_FLOAT_TYPE_P(value)) {
        // A negative single number leaves the list empty, so -1 can stand for no marks. Numbers in
        // an Array are not filtered by sign here.
        if (const int mark = RubyToInt(value); mark >= 0)
            marks.push_back(mark);
    }
}

// captureMouse and releaseMouse: the engine's holder and the view chain change after the
// job on our UI thread, also when the connector names no input.
template <bool Capture>
VALUE MouseCapture(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine)
        return Qnil;
    const int input = OptionalInputOf(*component, argc, argv);
    GetRubyHost().AddWindowOutput(new CTimedEventMouseCapture(engine->GetEventTime(), component, input, Capture));
    return Qnil;
}

// (conn, id, area, text, font, textColour, backColour, multiline, password)
VALUE CreateEdit(int argc, VALUE* argv, VALUE self)
{
    // The result tells whether a request was queued, not whether the edit exists: the control is
    // made later from the event, and a failure there cannot reach this caller.
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine || argc < 3)
        return Qfalse;
    const int input = OptionalInputOf(*component, argc, argv);
    RubyRect area;
    // Tested before the event is allocated, so these early returns have nothing to free.
    if (input < 0 || !RubyToRect(argv[2], 1.0f, area))
        return Qfalse;
    // The number and text are converted before the event is made: a Ruby exception jumps past C++
    // cleanup, and an event allocated earlier would be lost.
    const int id = RubyToInt(argv[1]);
    const std::string text = argc >= 4 ? RubyToText(argv[3]) : std::string();
    auto* event = new CTimedEventCreateEdit;
    event->m_input = input;
    event->m_id = id;
    event->m_area = Gdiplus::RectF(area.x, area.y, area.width, area.height);
    event->m_text = CString(text.c_str(), int(text.size()));
    if (const Gdiplus::Font* font = argc >= 5 ? RubyFontOf(argv[4]) : nullptr)
        event->m_font.reset(font->Clone()); // the request's own: Ruby may collect the Font meanwhile
    // A missing argument, or one that is no Color, keeps the colour the event was constructed
    // with. The same holds for the font above and the background below.
    if (const std::optional<uint32_t> colour = argc >= 6 ? RubyColorArgbOf(argv[5]) : std::nullopt)
        event->m_textColour = *colour;
    if (const std::optional<uint32_t> colour = argc >= 7 ? RubyColorArgbOf(argv[6]) : std::nullopt)
        event->m_backColour = *colour;
    // The flags must be exactly true; 1 or "yes" counts as false.
    event->m_multiline = argc >= 8 && argv[7] == Qtrue;
    event->m_password = argc >= 9 && argv[8] == Qtrue;
    // A counted reference, because the component may be removed while the request waits for its
    // turn.
    event->m_component = CInstRef(component);
    event->SetTime(engine->GetEventTime());
    GetRubyHost().AddWindowOutput(event);
    return Qtrue;
}

// (conn, id, position, items, value, style, marks)
VALUE CreateDropList(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine || argc < 4)
        return Qfalse;
    const int input = OptionalInputOf(*component, argc, argv);
    RubyPoint position;
    if (input < 0 || !RubyToPoint(argv[2], 1.0f, position))
        return Qfalse;
    const int id = RubyToInt(argv[1]);
    // An omitted value travels as -1, while an explicit nil goes through the conversion.
    const int value = argc >= 5 ? RubyToInt(argv[4]) : -1;
    const std::string items = RubyToText(argv[3]);
    const std::string style = argc >= 6 ? RubyToText(argv[5]) : std::string();
    auto* event = new CTimedEventCreateDropList;
    if (argc >= 7)
        MarksOf(argv[6], event->m_marks);
    event->m_input = input;
    event->m_id = id;
    // The cast drops fractions towards zero, so 3.7 becomes 3 and -0.5 becomes 0.
    event->m_position = Gdiplus::Point(int(position.x), int(position.y));
    event->m_items = CString(items.c_str(), int(items.size()));
    event->m_value = value;
    event->m_style = CString(style.c_str(), int(style.size()));
    event->m_component = CInstRef(component);
    event->SetTime(engine->GetEventTime());
    GetRubyHost().AddWindowOutput(event);
    return Qtrue;
}

VALUE ClearEvents(int, VALUE*, VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    if (!engine)
        return Qnil;
    // Two places can hold pending work: the engine has events from earlier jobs, and the host has
    // outputs gathered during the current one. Clearing the engine alone would leave the outputs
    // of this job to be sent afterwards.
    engine->CancelTimedEvents(component, false);
    GetRubyHost().DropJobOutputs();
    return Qnil;
}

VALUE Parent(VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    return WrapCustomModule(component ? component->GetParent() : nullptr);
}

VALUE Timeout(VALUE self)
{
    CInstRubyEdit* component = ComponentOf(self);
    // Gives the setting in effect according to the component, which need not be the number stored
    // last, or 0 once the component is gone.
    return INT2NUM(component ? component->EffectiveTimeoutSetting() : 0);
}

VALUE SetTimeout(VALUE self, VALUE milliseconds)
{
    CInstRubyEdit* component = ComponentOf(self);
    if (!component)
        return INT2FIX(0);
    // Every negative number is stored as -1000, and so is any String, which is not parsed: -5 and
    // "250" both give -1000, while 0 and 250 are kept.
    int timeout = RB_TYPE_P(milliseconds, T_STRING) ? -1000 : RubyToInt(milliseconds);
    component->SetTimeout(timeout < 0 ? -1000 : timeout);
    // Answers with the setting read back, so the caller sees what took effect and not its own
    // argument.
    return Timeout(self);
}

VALUE ClearErrors(int, VALUE*, VALUE self)
{
    if (CInstRubyEdit* component = ComponentOf(self))
        component->ClearErrors();
    return Qnil;
}

VALUE SetupInputVariables(int, VALUE*, VALUE self)
{
    if (CInstRubyEdit* component = ComponentOf(self))
        component->SetupInstanceVariables();
    return Qnil;
}

} // namespace

void InitRubyEditMethods()
{
    // The class must already exist, because looking up an undefined name raises; InitRubyEditClass
    // therefore has to run first.
    const VALUE rubyEdit = rb_path2class("RubyEdit");
    // An arity of -1 leaves the argument count to the function, so too few arguments give nil or
    // false. Methods with a fixed count, such as setTimeout, get an ArgumentError from Ruby
    // itself.
    rb_define_method(rubyEdit, "output", RUBY_METHOD_FUNC(Output), -1);
    rb_define_method(rubyEdit, "input", RUBY_METHOD_FUNC(Input), -1);
    rb_define_method(rubyEdit, "scheduleMethod", RUBY_METHOD_FUNC(ScheduleMethod), -1);
    rb_define_method(rubyEdit, "watch", RUBY_METHOD_FUNC(Watch), -1);
    rb_define_method(rubyEdit, "time", RUBY_METHOD_FUNC(Time), 0);
    rb_define_method(rubyEdit, "caption", RUBY_METHOD_FUNC(Caption), 0);
    rb_define_method(rubyEdit, "parent", RUBY_METHOD_FUNC(Parent), 0);
    rb_define_method(rubyEdit, "redraw", RUBY_METHOD_FUNC(Redraw), -1);
    rb_define_method(rubyEdit, "getViewPos", RUBY_METHOD_FUNC(ViewAreaPart<true>), -1);
    rb_define_method(rubyEdit, "getViewSize", RUBY_METHOD_FUNC(ViewAreaPart<false>), -1);
    rb_define_method(rubyEdit, "setViewSize", RUBY_METHOD_FUNC(SetViewSize), -1);
    rb_define_method(rubyEdit, "showInParent", RUBY_METHOD_FUNC(ShowInParent), -1);
    rb_define_method(rubyEdit, "clearEvents", RUBY_METHOD_FUNC(ClearEvents), -1);
    rb_define_method(rubyEdit, "captureMouse", RUBY_METHOD_FUNC(MouseCapture<true>), -1);
    rb_define_method(rubyEdit, "releaseMouse", RUBY_METHOD_FUNC(MouseCapture<false>), -1);
    rb_define_method(rubyEdit, "createEdit", RUBY_METHOD_FUNC(CreateEdit), -1);
    rb_define_method(rubyEdit, "createDropList", RUBY_METHOD_FUNC(CreateDropList), -1);
    rb_define_method(rubyEdit, "timeout", RUBY_METHOD_FUNC(Timeout), 0);
    rb_define_method(rubyEdit, "setTimeout", RUBY_METHOD_FUNC(SetTimeout), 1);
    // Private, so these two are called from the object's own code without another receiver, and
    // methodArgCount, which looks at public methods, reports -999 for them.
    rb_define_private_method(rubyEdit, "clearErrors", RUBY_METHOD_FUNC(ClearErrors), -1);
    rb_define_private_method(rubyEdit, "setupInputVariables", RUBY_METHOD_FUNC(SetupInputVariables), -1);
}
