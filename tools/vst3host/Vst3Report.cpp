/*
 * Writes what a loaded plug-in says about itself to a stream as plain text. Each printer walks
 * lists owned by the module, the instance or the caller and only reads them, so the objects must
 * outlive the call and nothing is kept between calls. Names and other text go through Quoted,
 * which makes an empty field visible as a bare pair of quotes.
 */
#include "tools/vst3host/Vst3Report.h"

#include "platform/vst3/Vst3Strings.h"
#include "tools/vst3host/RenderSession.h"
#include "tools/vst3host/Vst3Instance.h"
#include "tools/vst3host/Vst3Module.h"

#include <ostream>

using namespace vst3;

namespace {

// A double quote inside the text is not escaped but printed as it stands, so a reader of the
// output can't rely on quotes to find the end of a field.
std::string Quoted(std::string_view text)
{
    // Appended, not "\"" + std::string(...): GCC's optimiser takes that front insert for an
    // overlapping copy (-Wrestrict).
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}

std::string Quoted(std::u16string_view text)
{
    // The UTF-8 string converts to std::string_view and not to the UTF-16 view, so this calls the
    // other overload and does not recurse.
    return Quoted(Utf16ToUtf8(text));
}

// Bus numbers are positions within one media type and direction, so they start at 0 again in each
// call.
void PrintBuses(std::ostream& out, const Vst3Instance& instance, MediaType type, BusDirection dir)
{
    const char* kind = type == kAudio ? "audio" : "event";
    const char* direction = dir == kInput ? "input" : "output";
    const std::vector<BusInfo>& buses = instance.Buses(type, dir);
    for (size_t i = 0; i < buses.size(); ++i) {
        const BusInfo& bus = buses[i];
        // Only a count of exactly 1 drops the plural: a main stereo bus with the default-active
        // flag ends in "2 channels, main, active by default", and an empty one shows "0 channels".
        out << kind << ' ' << direction << " bus " << i << ": " << Quoted(FieldText(bus.name))
            << ", " << bus.channelCount << " channel" << (bus.channelCount == 1 ? "" : "s")
            << (bus.busType == kMain ? ", main" : ", aux")
            << ((bus.flags & BusInfo::kDefaultActive) ? ", active by default" : "") << '\n';
    }
}

} // namespace

void PrintModule(std::ostream& out, const Vst3Module& module)
{
    const FactoryDescription& factory = module.Factory();
    out << "library: " << module.Library() << '\n'
        << "factory: vendor " << Quoted(factory.vendor) << ", url " << Quoted(factory.url)
        << ", e-mail " << Quoted(factory.email) << ", flags " << factory.flags << '\n';
    const std::vector<ClassDescription>& classes = module.Classes();
    for (size_t i = 0; i < classes.size(); ++i) {
        const ClassDescription& c = classes[i];
        out << "class " << i << ": " << Quoted(c.name) << ", category " << Quoted(c.category)
            << ", sub-categories " << Quoted(c.subCategories) << ", vendor " << Quoted(c.vendor)
            << ", version " << Quoted(c.version) << ", SDK version " << Quoted(c.sdkVersion)
            << ", flags " << c.classFlags << ", cardinality " << c.cardinality << ", id "
            << UidToString(c.cid.data()) << '\n';
    }
}

void PrintInstance(std::ostream& out, const Vst3Instance& instance)
{
    // The order is fixed: audio inputs, audio outputs, event inputs, event outputs. A list without
    // buses prints nothing.
    for (MediaType type : {kAudio, kEvent}) {
        for (BusDirection dir : {kInput, kOutput})
            PrintBuses(out, instance, type, dir);
    }
    // Parameters and program lists are printed only with a controller; the buses above are already
    // out by then.
    if (!instance.Controller()) {
        out << "no edit controller on the component\n";
        return;
    }
    for (const ParameterInfo& p : instance.Parameters()) {
        out << "parameter " << p.id << ": " << Quoted(FieldText(p.title)) << ", units "
            << Quoted(FieldText(p.units)) << ", steps " << p.stepCount << ", default "
            << p.defaultNormalizedValue << ", unit " << p.unitId << ", flags " << p.flags
            << '\n';
    }
    for (const ProgramList& list : instance.ProgramLists()) {
        out << "program list " << list.id << ": " << Quoted(list.name) << ", "
            << list.programs.size() << " programs\n";
        // Program lines don't repeat the list's id, so they belong to the nearest "program list"
        // line above them.
        for (size_t i = 0; i < list.programs.size(); ++i)
            out << "program " << i << ": " << Quoted(list.programs[i]) << '\n';
    }
}

void PrintParameterValues(std::ostream& out, const Vst3Instance& instance)
{
    // Each value is asked of the instance by parameter id at this moment, not taken from the
    // default in ParameterInfo.
    for (const ParameterInfo& p : instance.Parameters())
        out << "value of parameter " << p.id << ": " << instance.ParameterValue(p.id) << '\n';
}

void PrintOutputEvents(std::ostream& out, const std::vector<OutputEvent>& events)
{
    for (const OutputEvent& sent : events) {
        const Event& e = sent.event;
        out << "event out at " << sent.sample << ": ";
        // The type tells which member of the event holds its data, so each case reads only its
        // own.
        switch (e.type) {
        case Event::kNoteOnEvent:
            // Channels count from 0 in the event and from 1 in the text: channel 0 prints as 1.
            out << "note-on channel " << e.noteOn.channel + 1 << " pitch " << e.noteOn.pitch
                << " velocity " << e.noteOn.velocity;
            break;
        case Event::kNoteOffEvent:
            out << "note-off channel " << e.noteOff.channel + 1 << " pitch " << e.noteOff.pitch
                << " velocity " << e.noteOff.velocity;
            break;
        case Event::kLegacyMIDICCOutEvent:
            // Streams print character-sized integers as characters, 65 as A; the casts to int make
            // sure that numbers come out.
            out << "controller " << int(e.midiCCOut.controlNumber) << " channel "
                << int(e.midiCCOut.channel) + 1 << " value " << int(e.midiCCOut.value);
            break;
        default:
            // Other kinds show just their type number, still with the sample before it and the bus
            // after it.
            out << "type " << e.type;
        }
        out << " (bus " << e.busIndex << ")\n";
    }
}
