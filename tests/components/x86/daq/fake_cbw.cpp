// A fake measurement-board library: boards by number whose inputs the tests set, a result
// code per call, every call logged with its thread. A raw value stands for its channel
// (channel + 1), so the conversion finds the value the test set; raw 0 is a failed read.
#include "tests/components/x86/daq/FakeCbw.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// C linkage keeps the names unmangled and default visibility exports them even in a build that
// hides symbols, so the calls can be looked up by name in the shared library.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The code for a call to a board that isn't in the map.
constexpr int32_t kNoBoard = 1;

// The state the tests set and the calls read. A port that was never set reads 0, because looking
// it up in the map creates it.
struct Board {
    int kind = 0;
    std::map<int, uint16_t> ports;
    std::array<float, 8> channels{};
    uint16_t counter = 0;
};

// One call as text, such as "cbAIn 0 2 1", with the thread that made it, so that tests can check
// both order and thread.
struct LogEntry {
    std::string text;
    unsigned long thread;
};

// All state of the fake, guarded by one lock. Each exported function takes it on entry; the
// helpers Called and ChannelValue rely on it being held and must not lock again, as the mutex
// isn't recursive.
struct Simulation {
    std::mutex lock;
    std::map<int, Board> boards;
    // (call, channel) -> code; channel -1 for every channel.
    std::map<std::pair<std::string, int>, int32_t> results;
    std::vector<LogEntry> log;
    bool logging = true;
    // Board 0's channel 0 read by read, the last value kept (from the environment).
    std::vector<float> channel0Reads;
    size_t channel0Read = 0;
};

// A process the tests cannot reach (a test host) finds its board in the environment:
// FAKE_CBW_CHANNEL0="0.25,0.25,0.75" makes board 0 a USB-1208FS whose channel 0 reads
// these values in turn.
void ReadEnvironment(Simulation& sim)
{
    const char* text = std::getenv("FAKE_CBW_CHANNEL0");
    if (!text)
        return;
    // Indexing the map creates board 0, which makes it known to the calls.
    sim.boards[0].kind = 1208;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        sim.channel0Reads.push_back(std::strtof(p, &end));
        // strtof consumed nothing; without this exit the loop would stay at the same character for
        // ever.
        if (end == p)
            break;
        p = *end == ',' ? end + 1 : end;
    }
}

Simulation& Sim()
{
    // Function-local statics are initialised once, even when several threads arrive together, so
    // the environment is read before any caller gets the simulation.
    static Simulation simulation;
    static const bool read = (ReadEnvironment(simulation), true);
    (void)read;
    return simulation;
}

// Joins the call's name and its integer arguments with blanks: "cbAIn" with 0, 1, 0 gives "cbAIn 0
// 1 0". The tests compare these strings exactly, so the argument order matters.
template <class... Args>
std::string Entry(const char* call, Args... args)
{
    std::string text = call;
    ((text += " " + std::to_string(args)), ...);
    return text;
}

// Logs the call and answers its result: 1 for an unknown board, else the chosen code.
template <class MakeEntry>
int32_t Called(Simulation& sim, const char* call, int board, int channel, MakeEntry makeEntry)
{
    // Logged before the board is looked up, so calls to unknown boards show too. The entry is
    // built by a callback, which costs nothing while logging is off.
    if (sim.logging)
        sim.log.push_back({makeEntry(), (unsigned long)pthread_self()});
    if (!sim.boards.count(board))
        return kNoBoard;
    // A code for the exact channel wins over the one for all channels. What counts as the channel
    // depends on the call: the port type for cbDIn, the bit for cbDBitOut, the register for
    // cbCLoad.
    for (int key : {channel, -1}) {
        const auto found = sim.results.find({call, key});
        if (found != sim.results.end())
            return found->second;
    }
    return 0;
}

float ChannelValue(Simulation& sim, int board, int channel)
{
    // Uses find because indexing the map would add the board and make it known.
    const auto found = sim.boards.find(board);
    if (found == sim.boards.end() || channel < 0 || channel >= 8)
        return 0;
    return found->second.channels[size_t(channel)];
}

} // namespace

// ---- The library's calls --------------------------------------------------------------------

FAKE_EXPORT int32_t cbAIn(int32_t board, int32_t channel, int32_t range, uint16_t* raw)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    const int32_t code = Called(sim, "cbAIn", board, channel, [&] { return Entry("cbAIn", board, channel, range); });
    if (board == 0 && channel == 0 && !sim.channel0Reads.empty()) {
        // Steps through the list and then stays on its last entry: three values are read as 0, 1,
        // 2, 2 and so on.
        const size_t read = std::min(sim.channel0Read++, sim.channel0Reads.size() - 1);
        // Stored in the channel because cbAIn returns only a raw value; the cbToEngUnits call that
        // follows fetches the number from there.
        sim.boards[0].channels[0] = sim.channel0Reads[read];
    }
    // Channel 2 gives raw 3. On an error the caller's variable is left untouched.
    if (code == 0)
        *raw = uint16_t(channel + 1);
    return code;
}

FAKE_EXPORT int32_t cbToEngUnits(int32_t board, int32_t range, uint16_t raw, float* value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // The range is logged but doesn't scale the value: raw 3 yields what the test set for channel
    // 2. Raw 0 yields a fixed marker value instead.
    const int32_t code =
        Called(sim, "cbToEngUnits", board, -1, [&] { return Entry("cbToEngUnits", board, range, int(raw)); });
    *value = raw == 0 ? kFakeCbwRawZeroValue : ChannelValue(sim, board, raw - 1);
    return code;
}

FAKE_EXPORT int32_t cbVIn(int32_t board, int32_t channel, int32_t range, float* value, int32_t options)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Delivers the value directly, with no raw step. The range and options appear only in the log.
    const int32_t code = Called(sim, "cbVIn", board, channel, [&] { return Entry("cbVIn", board, channel, range, options); });
    if (code == 0)
        *value = ChannelValue(sim, board, channel);
    return code;
}

FAKE_EXPORT int32_t cbTIn(int32_t board, int32_t channel, int32_t scale, float* value, int32_t options)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    const int32_t code = Called(sim, "cbTIn", board, channel, [&] { return Entry("cbTIn", board, channel, scale, options); });
    if (code == 0)
        *value = ChannelValue(sim, board, channel);
    return code;
}

FAKE_EXPORT int32_t cbDIn(int32_t board, int32_t portType, uint16_t* value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    const int32_t code = Called(sim, "cbDIn", board, portType, [&] { return Entry("cbDIn", board, portType); });
    // Code 0 means the board was found, so this index can't create one.
    if (code == 0)
        *value = sim.boards[board].ports[portType];
    return code;
}

FAKE_EXPORT int32_t cbDBitOut(int32_t board, int32_t portType, int32_t bit, uint16_t value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Only logged: the port keeps the value the test set, so a written bit isn't read back by
    // cbDIn.
    return Called(sim, "cbDBitOut", board, bit, [&] { return Entry("cbDBitOut", board, portType, bit, int(value)); });
}

FAKE_EXPORT int32_t cbDConfigPort(int32_t board, int32_t portType, int32_t direction)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // The direction is logged but not stored; cbDIn answers the same for an output port.
    return Called(sim, "cbDConfigPort", board, portType, [&] { return Entry("cbDConfigPort", board, portType, direction); });
}

FAKE_EXPORT int32_t cbDConfigBit(int32_t board, int32_t portType, int32_t bit, int32_t direction)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    return Called(sim, "cbDConfigBit", board, bit, [&] { return Entry("cbDConfigBit", board, portType, bit, direction); });
}

FAKE_EXPORT int32_t cbAOut(int32_t board, int32_t channel, int32_t range, uint16_t value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    return Called(sim, "cbAOut", board, channel, [&] { return Entry("cbAOut", board, channel, range, int(value)); });
}

FAKE_EXPORT int32_t cbCIn(int32_t board, int32_t counter, uint16_t* count)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    const int32_t code = Called(sim, "cbCIn", board, counter, [&] { return Entry("cbCIn", board, counter); });
    if (code == 0)
        *count = sim.boards[board].counter;
    return code;
}

FAKE_EXPORT int32_t cbCLoad(int32_t board, int32_t reg, int32_t value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    const int32_t code = Called(sim, "cbCLoad", board, reg, [&] { return Entry("cbCLoad", board, reg, value); });
    // Changes the same counter that cbCIn reads, so a test can see a reset in the next poll. Only
    // the low 16 bits are kept.
    if (code == 0)
        sim.boards[board].counter = uint16_t(value);
    return code;
}

FAKE_EXPORT int32_t cbSetConfig(int32_t infoType, int32_t board, int32_t device, int32_t item, int32_t value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Has no channel of its own, so only a code set for channel -1 applies.
    return Called(sim, "cbSetConfig", board, -1, [&] { return Entry("cbSetConfig", infoType, board, device, item, value); });
}

// ---- Control ----------------------------------------------------------------------------

FAKE_EXPORT void fake_cbw_reset(void)
{
    // Clears boards, codes and log and turns logging on again. The values read from the
    // environment and the position in them are kept.
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    sim.boards.clear();
    sim.results.clear();
    sim.log.clear();
    sim.logging = true;
}

FAKE_EXPORT void fake_cbw_add_board(int board, int kind)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Being in the map is what makes a board known; no call here looks at the kind. Adding an
    // existing board changes its kind and keeps its values.
    sim.boards[board].kind = kind;
}

FAKE_EXPORT void fake_cbw_set_port(int board, int portType, int value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Like the other setters, this adds the board if its number is new.
    sim.boards[board].ports[portType] = uint16_t(value);
}

FAKE_EXPORT void fake_cbw_set_channel(int board, int channel, float value)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Other channel numbers are ignored; they would index past the array of eight.
    if (channel >= 0 && channel < 8)
        sim.boards[board].channels[size_t(channel)] = value;
}

FAKE_EXPORT void fake_cbw_set_counter(int board, int count)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    sim.boards[board].counter = uint16_t(count);
}

FAKE_EXPORT void fake_cbw_set_result(const char* call, int channel, int code)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Replaces an earlier code for the same pair. A code of 0 on one channel exempts it from an
    // error set for all.
    sim.results[{call, channel}] = code;
}

FAKE_EXPORT int fake_cbw_log_count(void)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    return int(sim.log.size());
}

FAKE_EXPORT int fake_cbw_log_entry(int index, char* text, int capacity)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Returns 0 and leaves the buffer unwritten when the index is out of range or there is no room
    // even for the terminator.
    if (index < 0 || size_t(index) >= sim.log.size() || capacity <= 0)
        return 0;
    const std::string& entry = sim.log[size_t(index)].text;
    std::snprintf(text, size_t(capacity), "%s", entry.c_str());
    // The full length, even if the text was cut: "cbAIn 0 0 1" in a buffer of 4 leaves "cbA" and
    // returns 11, which tells the caller how much room is needed.
    return int(entry.size());
}

FAKE_EXPORT unsigned long fake_cbw_log_thread(int index)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // An index outside the log gives 0.
    return index >= 0 && size_t(index) < sim.log.size() ? sim.log[size_t(index)].thread : 0;
}

FAKE_EXPORT void fake_cbw_clear_log(void)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Drops only the entries; boards, values and chosen codes stay, so a test can look at the
    // calls of its next step alone.
    sim.log.clear();
}

FAKE_EXPORT void fake_cbw_set_logging(int on)
{
    Simulation& sim = Sim();
    std::lock_guard lock(sim.lock);
    // Entries already logged stay, and calls answer as before while logging is off.
    sim.logging = on != 0;
}
