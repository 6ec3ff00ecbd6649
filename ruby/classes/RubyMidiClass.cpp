/*
 * Wraps a CMidiMessage in the Ruby class Midi and converts it to and from hex text and dump text.
 * Allocation creates the message, and the Ruby object owns it until the collector frees it;
 * methods reach it through MessageOf, which checks the type. A message holds either short fields
 * or sysex bytes, so the setters for short fields first drop any sysex data. The sysex setter, the
 * one-String constructor and the loading of a dump with sysex share SetSysexFromText, which
 * supplies the F0 and F7 frame.
 */
#include "ruby/classes/RubyMidiClass.h"

#include "platform/win/Crt.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/host/RubyProtect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

void MidiFree(void* pointer)
{
    delete static_cast<CMidiMessage*>(pointer);
}

// Counts the sysex bytes as well as the struct, so that Ruby's memory reports include them.
size_t MidiSize(const void* pointer)
{
    const auto* message = static_cast<const CMidiMessage*>(pointer);
    return sizeof(CMidiMessage) + message->m_sysexLength;
}

// RUBY_TYPED_FREE_IMMEDIATELY lets the collector call MidiFree during the sweep, so the destructor
// of the message must never call into Ruby.
const rb_data_type_t kMidiType = {
    "Midi", {nullptr, MidiFree, MidiSize, {}}, nullptr, nullptr, RUBY_TYPED_FREE_IMMEDIATELY,
};

VALUE MidiClass()
{
    return rb_path2class("Midi");
}

// Runs before initialize, so even an object whose initialize raised or was skipped has a message
// to work on.
VALUE MidiAllocate(VALUE klass)
{
    return TypedData_Wrap_Struct(klass, &kMidiType, new CMidiMessage);
}

// Raises TypeError for anything but a Midi object. The reference is valid only while self is
// alive.
CMidiMessage& MessageOf(VALUE self)
{
    return *static_cast<CMidiMessage*>(rb_check_typeddata(self, &kMidiType));
}

// Replaces a sysex message by a fresh one that keeps port, status, channel and data bytes; a short
// message is left alone.
void LoseSysex(CMidiMessage& message)
{
    if (message.IsSysex()) {
        CMidiMessage plain;
        plain.m_port = message.m_port;
        plain.m_status = message.m_status;
        plain.m_channel = message.m_channel;
        plain.m_data1 = message.m_data1;
        plain.m_data2 = message.m_data2;
        message = std::move(plain);
    }
}

// Returns a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A status from a type name (lower-cased, exact), 0 for an unknown name.
int StatusOfName(std::string name)
{
    struct Row {
        const char* name;
        int status;
    };
    // Names are compared whole, so the order of the rows does not matter.
    static constexpr Row kNames[] = {
        {"noteon", 0x90},    {"on", 0x90},          {"noteoff", 0x80},         {"off", 0x80},
        {"cc", 0xB0},        {"control", 0xB0},     {"controlchange", 0xB0},   {"pb", 0xE0},
        {"bend", 0xE0},      {"pitch", 0xE0},       {"pitchbend", 0xE0},       {"at", 0xD0},
        {"cp", 0xD0},        {"after", 0xD0},       {"touch", 0xD0},           {"aftertouch", 0xD0},
        {"channelpressure", 0xD0}, {"pat", 0xA0},   {"pp", 0xA0},              {"pafter", 0xA0},
        {"ptouch", 0xA0},    {"paftertouch", 0xA0}, {"polypressure", 0xA0},    {"pc", 0xC0},
        {"program", 0xC0},   {"programchange", 0xC0},
    };
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const Row& row : kNames)
        if (name == row.name)
            return row.status;
    return 0;
}

// The status argument: an Integer, or a type name; anything else raises TypeError.
int StatusArgument(VALUE value)
{
    if (RB_TYPE_P(value, T_STRING))
        return StatusOfName(RubyToText(value));
    if (!RB_INTEGER_TYPE_P(value))
        rb_raise(rb_eTypeError, "Midi status must be an Integer or a String");
    return RubyToInt(value);
}

VALUE MidiInitialize(int argc, VALUE* argv, VALUE self)
{
    // Every argument is converted (which may raise) before any C++ object exists.
    CMidiMessage& message = MessageOf(self);
    // A lone String is sysex text, never a type name: "noteon" selects a note-on only when data
    // follows it.
    if (argc == 1 && RB_TYPE_P(argv[0], T_STRING)) {
        const std::string text = RubyToText(argv[0]);
        SetSysexFromText(message, text);
        return self;
    }
    // With no argument, or more than four, the message stays as the allocator made it.
    if (argc < 1 || argc > 4)
        return self;
    const int status = StatusArgument(argv[0]);
    const bool byNumber = RB_INTEGER_TYPE_P(argv[0]);
    int values[3] = {0, 0, 0};
    for (int i = 1; i < argc; ++i)
        values[i - 1] = NUM2INT(argv[i]);
    if (argc == 4) {
        // With four arguments the second is the channel: ("cc", 2, 7, 100) gives status 0xB0,
        // channel 2, data 7 and 100. The low four bits of a numeric status are dropped.
        message.InitFields(status & 0xF0, values[0] & 0xFF, values[1] & 0xFF, values[2] & 0xFF);
        return self;
    }
    const int data1 = values[0];
    // A note-on without a second data value gets 127: (0x90, 60) becomes channel 1, data 60 and
    // 127. Other types get 0.
    const int data2 = argc > 2 ? values[1] : ((status & 0xF0) == 0x90 ? 127 : 0);
    // From 0xF0 up the low four bits are part of the message type, not a channel, so the full byte
    // is passed on; below that the channel is 1.
    if (byNumber && status >= 0xF0)
        message.InitShort(BYTE(status), BYTE(data1), BYTE(data2));
    else
        message.InitFields(status & 0xF0, 1, data1 & 0xFF, data2 & 0xFF);
    return self;
}

VALUE MidiInitializeCopy(VALUE self, VALUE other)
{
    // Fetching the source first makes a wrong type raise before self is changed.
    const CMidiMessage& source = MessageOf(other);
    MessageOf(self).CopyFrom(source);
    return self;
}

VALUE MidiStatus(VALUE self)
{
    const CMidiMessage& m = MessageOf(self);
    // For system messages the low four bits of the status are kept in the channel field, so the
    // whole byte has to be put together again; MidiChannel reports 0 for them for the same reason.
    return INT2FIX(m.m_status >= 0xF0 ? m.GetStatusByte() : m.m_status);
}

VALUE MidiChannel(VALUE self)
{
    const CMidiMessage& m = MessageOf(self);
    return INT2FIX(m.m_status >= 0xF0 ? 0 : m.m_channel);
}

VALUE MidiData1(VALUE self) { return INT2FIX(MessageOf(self).m_data1); }
VALUE MidiData2(VALUE self) { return INT2FIX(MessageOf(self).m_data2); }
VALUE MidiSysex(VALUE self) { return RubyStringFromText(SysexText(MessageOf(self))); }
VALUE MidiBytes(VALUE self) { return UINT2NUM(MessageOf(self).m_sysexLength); }

VALUE MidiSetStatus(VALUE self, VALUE value)
{
    const int b = RubyToInt(value) & 0xFF;
    CMidiMessage& m = MessageOf(self);
    // The sysex start and end bytes cannot be set as a status; the message is left unchanged.
    if (b == 0xF0 || b == 0xF7)
        return value;
    LoseSysex(m);
    m.m_status = BYTE(b & 0xF0);
    // 0xF8 is stored as status 0xF0 and channel 9. Below 0xF0 the low bits are ignored and the
    // channel is kept, so 0x93 sets only status 0x90.
    if (b > 0xF0)
        m.m_channel = BYTE((b & 0x0F) + 1);
    return value;
}

template <BYTE CMidiMessage::*Field>
VALUE MidiSetField(VALUE self, VALUE value)
{
    // Converted before the message is touched, so a value that raises leaves it whole. Only the
    // low byte counts: 300 is stored as 44.
    const int b = RubyToInt(value) & 0xFF;
    CMidiMessage& m = MessageOf(self);
    LoseSysex(m);
    m.*Field = BYTE(b);
    return value;
}

VALUE MidiSetSysex(VALUE self, VALUE value)
{
    const std::string text = RubyToText(value);
    SetSysexFromText(MessageOf(self), text);
    return value;
}

VALUE MidiToArray(VALUE self)
{
    const CMidiMessage& m = MessageOf(self);
    // Sysex gives [hex text, byte count]; other messages give [status, channel, data1, data2], so
    // callers can tell them apart by length.
    if (m.m_status == 0 && m.IsSysex())
        return rb_ary_new_from_args(2, RubyStringFromText(SysexText(m)), UINT2NUM(m.m_sysexLength));
    return rb_ary_new_from_args(4, MidiStatus(self), MidiChannel(self), MidiData1(self), MidiData2(self));
}

// The second argument is the depth that Marshal passes; it is not used.
VALUE MidiDump(VALUE self, VALUE)
{
    return RubyStringFromText(MidiDumpText(MessageOf(self)));
}

VALUE MidiLoad(VALUE, VALUE text)
{
    VALUE object = MidiAllocate(MidiClass()); // may raise: before any C++ object exists
    const std::string dump = RubyToText(text);
    MidiFromDumpText(MessageOf(object), dump);
    return object;
}

} // namespace

// Adds the frame when it is absent: "0102" becomes "F00102F7", four bytes, and an empty text
// becomes the two bytes F0 F7.
void SetSysexFromText(CMidiMessage& message, const std::string& source)
{
    std::string text = source;
    if (Trimmed(std::string_view(text).substr(0, 2)) != "F0")
        text.insert(0, "F0");
    if (Trimmed(std::string_view(text).substr(text.size() >= 2 ? text.size() - 2 : 0)) != "F7")
        text += "F7";
    CMidiMessage sysex;
    if (text.size() >= 4) {
        // As many bytes as the text holds digit pairs: bounded by the text itself.
        const size_t count = text.size() / 2;
        auto* bytes = new BYTE[count];
        for (size_t k = 0; k < count; ++k) {
            const int high = HexDigit(text[2 * k]);
            const int low = HexDigit(text[2 * k + 1]);
            // A pair with a character that is no hex digit becomes 0, so the bytes after it keep
            // their places.
            bytes[k] = BYTE((high < 0 || low < 0) ? 0 : high * 16 + low);
        }
        bytes[0] = 0xF0;
        bytes[count - 1] = 0xF7;
        // The buffer is handed to the message; nothing here frees it.
        sysex.InitSysex(bytes, DWORD(count));
    }
    // Only the port survives from the old message. Building the new one aside and moving it in
    // last replaces the rest in one step.
    sysex.m_port = message.m_port;
    message = std::move(sysex);
}

std::string SysexText(const CMidiMessage& message)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size_t(message.m_sysexLength) * 2);
    // A null buffer gives an empty text whatever the length says.
    for (DWORD i = 0; message.m_sysex && i < message.m_sysexLength; ++i) {
        text += kDigits[message.m_sysex[i] >> 4];
        text += kDigits[message.m_sysex[i] & 0x0F];
    }
    return text;
}

// Four decimal fields, each closed by a colon, then the sysex hex: note-on 60 on channel 1 gives
// "144:1:60:127:" with velocity 127. MidiFromDumpText relies on the fourth colon.
std::string MidiDumpText(const CMidiMessage& m)
{
    return crt::Format("%d:%d:%d:%d:", int(m.m_status), int(m.m_channel), int(m.m_data1), int(m.m_data2)) +
           SysexText(m);
}

void MidiFromDumpText(CMidiMessage& message, const std::string& text)
{
    int fields[4] = {};
    size_t at = 0;
    for (int& field : fields) {
        const size_t colon = text.find(':', at);
        const std::string part = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        field = crt::atol(part.c_str());
        // After the last colon the position stays at the end, so absent fields read as 0: "144:1"
        // gives 144, 1, 0, 0.
        at = colon == std::string::npos ? text.size() : colon + 1;
    }
    CMidiMessage loaded;
    // Anything after the fourth colon is sysex text, and the four numbers are then not used.
    if (at < text.size())
        SetSysexFromText(loaded, text.substr(at));
    else
        loaded.InitFields(fields[0], fields[1], fields[2], fields[3]);
    message = std::move(loaded);
}

// Goes through the allocator directly, so initialize is not run. The Ruby object gets its own
// message, filled from the given one.
VALUE RubyMidiFromMessage(const CMidiMessage& message)
{
    VALUE object = MidiAllocate(MidiClass());
    MessageOf(object).CopyFrom(message);
    return object;
}

// Gives null for other values instead of raising, unlike MessageOf. The Ruby object still owns the
// message, so the caller must keep the value reachable while using the pointer.
const CMidiMessage* RubyMidiMessageOf(VALUE value)
{
    if (!rb_typeddata_is_kind_of(value, &kMidiType))
        return nullptr;
    return static_cast<const CMidiMessage*>(RTYPEDDATA_DATA(value));
}

// Must run before any call to RubyMidiFromMessage or MidiLoad, since MidiClass finds the class by
// its name.
void InitMidiClass()
{
    VALUE midi = rb_define_class("Midi", rb_cObject);
    rb_define_alloc_func(midi, MidiAllocate);
    rb_define_method(midi, "initialize", RUBY_METHOD_FUNC(MidiInitialize), -1);
    rb_define_method(midi, "initialize_copy", RUBY_METHOD_FUNC(MidiInitializeCopy), 1);
    rb_define_method(midi, "status", RUBY_METHOD_FUNC(MidiStatus), 0);
    rb_define_method(midi, "channel", RUBY_METHOD_FUNC(MidiChannel), 0);
    rb_define_method(midi, "data1", RUBY_METHOD_FUNC(MidiData1), 0);
    rb_define_method(midi, "data2", RUBY_METHOD_FUNC(MidiData2), 0);
    rb_define_method(midi, "sysex", RUBY_METHOD_FUNC(MidiSysex), 0);
    rb_define_method(midi, "bytes", RUBY_METHOD_FUNC(MidiBytes), 0);
    rb_define_method(midi, "status=", RUBY_METHOD_FUNC(MidiSetStatus), 1);
    rb_define_method(midi, "channel=", RUBY_METHOD_FUNC(MidiSetField<&CMidiMessage::m_channel>), 1);
    rb_define_method(midi, "data1=", RUBY_METHOD_FUNC(MidiSetField<&CMidiMessage::m_data1>), 1);
    rb_define_method(midi, "data2=", RUBY_METHOD_FUNC(MidiSetField<&CMidiMessage::m_data2>), 1);
    rb_define_method(midi, "sysex=", RUBY_METHOD_FUNC(MidiSetSysex), 1);
    rb_define_method(midi, "to_array", RUBY_METHOD_FUNC(MidiToArray), 0);
    // Marshal looks for exactly these two names: _dump on the object and _load on the class.
    rb_define_method(midi, "_dump", RUBY_METHOD_FUNC(MidiDump), 1);
    rb_define_singleton_method(midi, "_load", RUBY_METHOD_FUNC(MidiLoad), 1);
}
