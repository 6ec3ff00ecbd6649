// A fake ZigBee network behind the C table of the ZigBee components: nodes by IEEE text,
// one end point each (or none), values set by the tests, every call logged with its
// thread. Objects live until the next reset, so a test may hold them throughout.
#include "components/x86/zigbee/ZBDeviceApi.h"
#include "tests/components/x86/zigbee/FakeZigBee.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Keeps one process-wide network record that the library's calls and the fake_zb_ controls read
// and change under a single mutex. The library's calls append to the log; the controls add nothing
// to it. Helpers that take a Network& rely on the caller holding the lock, while Get, Command and
// CallbacksOf take it themselves, so calling those with the lock held would deadlock. A value
// travels from fake_zb_set_value into the map of the node's first end point and comes out by name
// through the typed getters. Callbacks run only after the lock is released.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// The end point pointers do not own: the objects belong to Network::endPoints, and each points
// back to its node.
struct ZBNode {
    std::string ieee;
    bool alive = true;
    std::vector<ZBEndPoint*> endPoints;
};

struct ZBEndPoint {
    ZBNode* node = nullptr;
    // A name that was never set reads as 0, so a test sets only what it cares about.
    std::map<std::string, double> values;
    // Context and function; the context alone is the key for registering and removing.
    std::vector<std::pair<void*, ZBDeviceCallback>> callbacks;
};

namespace {

struct LogEntry {
    std::string text;
    unsigned long thread;
};

// Nodes and end points sit behind unique_ptr, so the raw pointers handed to the components stay
// valid while the containers grow.
struct Network {
    std::mutex lock;
    int initResult = 0;
    std::map<std::string, std::unique_ptr<ZBNode>> nodes;
    std::vector<std::unique_ptr<ZBEndPoint>> endPoints;
    std::vector<LogEntry> log;
};

// Declared ahead because ReadEnvironment needs it before its definition among the controls.
void AddNode(Network& net, const char* ieee, int endPoints);

// A process the tests cannot reach (a test host) finds its network in the environment:
// FAKE_ZB_NODES="A,B" makes nodes with one end point each, and FAKE_ZB_LOG names a file
// that every logged call is appended to.
void ReadEnvironment(Network& net)
{
    if (const char* nodes = std::getenv("FAKE_ZB_NODES")) {
        const std::string list = nodes;
        // Empty entries are skipped, and a missing comma makes the end of the text the end of the
        // entry. For "A,B" (size 3) start 0 gives end 1 and "A", start 2 gives end 3 and "B", and
        // start 4 ends the loop.
        for (size_t start = 0; start <= list.size();) {
            const size_t end = std::min(list.find(',', start), list.size());
            if (end > start)
                AddNode(net, list.substr(start, end - start).c_str(), 1);
            start = end + 1;
        }
    }
}

// The environment is read once, while the second static is initialised; other threads arriving
// then wait for it, so no lock is needed. ReadEnvironment gets the network as an argument because
// calling Net() from there would re-enter that initialisation. After a reset the environment's
// nodes do not come back.
Network& Net()
{
    static Network network;
    static const bool read = (ReadEnvironment(network), true);
    (void)read;
    return network;
}

// The caller holds the lock, which also keeps the file's lines whole and in order among threads.
// The file is closed after each entry, so a reader in another process sees it at once. The text is
// moved into the log last, after the file has been written from it.
void Log(Network& net, std::string text)
{
    if (const char* path = std::getenv("FAKE_ZB_LOG")) {
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", text.c_str());
            std::fclose(file);
        }
    }
    net.log.push_back({std::move(text), (unsigned long)pthread_self()});
}

ZBNode* NodeOf(Network& net, const char* ieee)
{
    const auto found = net.nodes.find(ieee);
    return found == net.nodes.end() ? nullptr : found->second.get();
}

// Looks up with find rather than [], so reading a value never creates it.
double Value(Network& net, ZBEndPoint* endPoint, const char* call, const char* name)
{
    Log(net, call);
    const auto found = endPoint->values.find(name);
    return found == endPoint->values.end() ? 0.0 : found->second;
}

template <class T>
T Get(ZBEndPoint* endPoint, const char* call, const char* name)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    return T(Value(net, endPoint, call, name));
}

void Command(const char* call)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, call);
}

} // namespace

// ---- The library's calls ----------------------------------------------------------------

FAKE_EXPORT int32_t zb_dev_initialize(ZBSettings settings, void*)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_dev_initialize " + std::to_string(settings.words[0]) + " " + std::to_string(settings.words[1]) +
                 " " + std::to_string(settings.words[2]) + " " + std::to_string(settings.words[50]));
    return net.initResult;
}

FAKE_EXPORT int32_t zb_clear_node()
{
    Command("zb_clear_node");
    return 0;
}

FAKE_EXPORT int32_t zb_dev_invalidate()
{
    Command("zb_dev_invalidate");
    return 0;
}

// Answers 0 when found and 1 when not; the out pointer is written either way, null for an unknown
// node.
FAKE_EXPORT int32_t zb_get_node_by_ieee(char* ieee, ZBNode** node)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, std::string("zb_get_node_by_ieee ") + ieee);
    *node = NodeOf(net, ieee);
    return *node ? 0 : 1;
}

// Only logged: the node does not come into being here, so a lookup still fails until
// fake_zb_add_node makes it.
FAKE_EXPORT int32_t zb_add_device_by_ieee(char* ieee)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, std::string("zb_add_device_by_ieee ") + ieee);
    return 0;
}

// Answers 0 for a live node and 1 for a silent one, at once; the number of tries shows up in the
// log only.
FAKE_EXPORT int32_t zb_check_device_alive(ZBNode* node, int32_t tries)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_check_device_alive " + node->ieee + " " + std::to_string(tries));
    return node->alive ? 0 : 1;
}

FAKE_EXPORT int32_t zb_node_get_count(ZBNode* node)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_node_get_count " + node->ieee);
    return int32_t(node->endPoints.size());
}

FAKE_EXPORT ZBEndPoint* zb_node_get_endpoint_by_index(ZBNode* node, int32_t index)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_node_get_endpoint_by_index " + node->ieee + " " + std::to_string(index));
    return index >= 0 && size_t(index) < node->endPoints.size() ? node->endPoints[size_t(index)] : nullptr;
}

FAKE_EXPORT int32_t zb_node_get_power_source_level(ZBNode* node)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    ZBEndPoint* first = node->endPoints.empty() ? nullptr : node->endPoints[0];
    Log(net, "zb_node_get_power_source_level " + node->ieee);
    // The node's level is kept among its first end point's values, so a node without end points
    // answers 0.
    return first && first->values.count("node_power") ? int32_t(first->values["node_power"]) : 0;
}

FAKE_EXPORT void zb_endpoint_add_callback(ZBEndPoint* endPoint, void* context, ZBDeviceCallback callback)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_endpoint_add_callback " + endPoint->node->ieee);
    // A context already registered keeps its first callback; the repeated call is logged but adds
    // nothing, so one report reaches each context once.
    for (const auto& registered : endPoint->callbacks)
        if (registered.first == context)
            return;
    endPoint->callbacks.emplace_back(context, callback);
}

FAKE_EXPORT void zb_endpoint_del_callback(ZBEndPoint* endPoint, void* context)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_endpoint_del_callback " + endPoint->node->ieee);
    std::erase_if(endPoint->callbacks, [&](const auto& registered) { return registered.first == context; });
}

FAKE_EXPORT const char* zb_endpoint_get_ieee(ZBEndPoint* endPoint)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_endpoint_get_ieee " + endPoint->node->ieee);
    return endPoint->node->ieee.c_str();
}

FAKE_EXPORT void zb_endpoint_second_operation(ZBEndPoint* endPoint, int32_t value)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_endpoint_second_operation " + endPoint->node->ieee + " " + std::to_string(value));
}

// Only the first record is read, whatever the count says, so data must point to at least one.
FAKE_EXPORT int32_t zb_endpoint_configure_report(ZBEndPoint* endPoint, int32_t cluster, int32_t count,
                                                 TagConfigureData* data)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_endpoint_configure_report " + std::to_string(cluster) + " " + std::to_string(count) + " type " +
                 std::to_string(data->dataType) + " min " + std::to_string(data->minInterval) + " max " +
                 std::to_string(data->maxInterval) + " change " + std::to_string(data->reportableChange));
    (void)endPoint;
    return 0;
}

FAKE_EXPORT int32_t zb_ias_zone_type(ZBEndPoint* e) { return Get<int32_t>(e, "zb_ias_zone_type", "zone_type"); }

FAKE_EXPORT void zb_ias_zone_status(ZBEndPoint* endPoint, TagIASStatus* status)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_ias_zone_status");
    // Reads without logging, so filling the whole record leaves a single log entry.
    auto value = [&](const char* name) {
        const auto found = endPoint->values.find(name);
        return found == endPoint->values.end() ? 0.0 : found->second;
    };
    *status = TagIASStatus{};
    status->alarm1 = uint32_t(value("alarm1"));
    status->tamper = uint32_t(value("tamper"));
    status->trouble = uint32_t(value("trouble"));
    status->powerLevel = uint8_t(value("power_level"));
    // Words the components must not read carry what the flags would be set by.
    status->alarm2 = status->battery = status->acMains = 1;
}

FAKE_EXPORT uint32_t zb_ias_heartbeat_period(ZBEndPoint* e) { return Get<uint32_t>(e, "zb_ias_heartbeat_period", "heartbeat"); }

FAKE_EXPORT void zb_ias_write_heartbeat_period(ZBEndPoint*, uint32_t period)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    Log(net, "zb_ias_write_heartbeat_period " + std::to_string(period));
}

FAKE_EXPORT int32_t zb_light_brightness(ZBEndPoint* e) { return Get<int32_t>(e, "zb_light_brightness", "brightness"); }
// The outlet commands are logged and leave "outlet_status" as it was; a test that wants the new
// state seen sets the value itself.
FAKE_EXPORT void zb_outlet_turn_on(ZBEndPoint*) { Command("zb_outlet_turn_on"); }
FAKE_EXPORT void zb_outlet_turn_off(ZBEndPoint*) { Command("zb_outlet_turn_off"); }
FAKE_EXPORT void zb_outlet_toggle(ZBEndPoint*) { Command("zb_outlet_toggle"); }
FAKE_EXPORT int32_t zb_outlet_status(ZBEndPoint* e) { return Get<int32_t>(e, "zb_outlet_status", "outlet_status"); }
FAKE_EXPORT int32_t zb_outlet_current(ZBEndPoint* e) { return Get<int32_t>(e, "zb_outlet_current", "current"); }
FAKE_EXPORT int32_t zb_outlet_voltage(ZBEndPoint* e) { return Get<int32_t>(e, "zb_outlet_voltage", "voltage"); }
FAKE_EXPORT int32_t zb_outlet_power(ZBEndPoint* e) { return Get<int32_t>(e, "zb_outlet_power", "power"); }
FAKE_EXPORT float zb_outlet_energy(ZBEndPoint* e) { return Get<float>(e, "zb_outlet_energy", "energy"); }
FAKE_EXPORT float zb_temp_temperature(ZBEndPoint* e) { return Get<float>(e, "zb_temp_temperature", "temperature"); }
FAKE_EXPORT float zb_temp_humidity(ZBEndPoint* e) { return Get<float>(e, "zb_temp_humidity", "humidity"); }
FAKE_EXPORT int32_t zb_temp_ultraviolet(ZBEndPoint* e) { return Get<int32_t>(e, "zb_temp_ultraviolet", "ultraviolet"); }

// ---- Control ----------------------------------------------------------------------------

FAKE_EXPORT void fake_zb_reset(void)
{
    // Every node and end point pointer handed out before this dangles afterwards, and the
    // registered callbacks go with the end points. Components holding such pointers must be gone
    // or detached first, as ZigBeeBench::TearDown does by destroying its components before the
    // reset.
    Network& net = Net();
    std::lock_guard lock(net.lock);
    net.initResult = 0;
    net.nodes.clear();
    net.endPoints.clear();
    net.log.clear();
}

FAKE_EXPORT void fake_zb_set_init_result(int result)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    net.initResult = result;
}

FAKE_EXPORT void fake_zb_add_node(const char* ieee, int endPoints)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    AddNode(net, ieee, endPoints);
}

namespace {

void AddNode(Network& net, const char* ieee, int endPoints)
{
    auto node = std::make_unique<ZBNode>();
    node->ieee = ieee;
    for (int k = 0; k < endPoints; ++k) {
        net.endPoints.push_back(std::make_unique<ZBEndPoint>());
        // The node's address does not change when its unique_ptr moves into the map below, so this
        // back pointer stays good.
        net.endPoints.back()->node = node.get();
        node->endPoints.push_back(net.endPoints.back().get());
    }
    net.nodes[ieee] = std::move(node);
}

} // namespace

FAKE_EXPORT void fake_zb_set_alive(const char* ieee, int alive)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    if (ZBNode* node = NodeOf(net, ieee))
        node->alive = alive != 0;
}

FAKE_EXPORT void fake_zb_set_value(const char* ieee, const char* name, double value)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    ZBNode* node = NodeOf(net, ieee);
    // Values for an unknown node or one without end points are dropped silently. Names are not
    // checked: a misspelt one is stored, and the getter goes on answering 0.
    if (node && !node->endPoints.empty())
        node->endPoints[0]->values[name] = value;
}

namespace {

// Returns a copy so that the callbacks run without the lock. A callback may then call the library,
// which takes the same mutex, and may add or remove callbacks without disturbing the loop over the
// copy.
std::vector<std::pair<void*, ZBDeviceCallback>> CallbacksOf(const char* ieee)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    ZBNode* node = NodeOf(net, ieee);
    if (!node || node->endPoints.empty())
        return {};
    return node->endPoints[0]->callbacks;
}

} // namespace

FAKE_EXPORT int fake_zb_report_here(const char* ieee)
{
    const auto callbacks = CallbacksOf(ieee);
    // The arguments are the same for every report and carry none of the set values; a component
    // learns those through the getters.
    for (const auto& [context, callback] : callbacks)
        callback(context, 1, 2, 3, 4);
    return int(callbacks.size());
}

FAKE_EXPORT int fake_zb_report(const char* ieee)
{
    const auto callbacks = CallbacksOf(ieee);
    std::thread reporter([&] {
        for (const auto& [context, callback] : callbacks)
            callback(context, 1, 2, 3, 4);
    });
    // Joined before returning, so the callbacks have finished when the test goes on. A callback
    // that waited for the calling thread would therefore hang. Library calls made inside it are
    // logged with the reporter's thread.
    reporter.join();
    return int(callbacks.size());
}

FAKE_EXPORT int fake_zb_callback_count(const char* ieee)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    ZBNode* node = NodeOf(net, ieee);
    return node && !node->endPoints.empty() ? int(node->endPoints[0]->callbacks.size()) : 0;
}

FAKE_EXPORT int fake_zb_log_count(void)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    return int(net.log.size());
}

FAKE_EXPORT int fake_zb_log_entry(int index, char* text, int capacity)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    if (index < 0 || size_t(index) >= net.log.size() || capacity <= 0)
        return 0;
    // Cuts the text to capacity - 1 characters and ends it with a null, but answers the full
    // length: "zb_clear_node" with capacity 8 writes "zb_clea" and answers 13. A bad index or
    // capacity answers 0 and leaves the buffer untouched.
    std::snprintf(text, size_t(capacity), "%s", net.log[size_t(index)].text.c_str());
    return int(net.log[size_t(index)].text.size());
}

FAKE_EXPORT unsigned long fake_zb_log_thread(int index)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    // 0 stands for an index outside the log.
    return index >= 0 && size_t(index) < net.log.size() ? net.log[size_t(index)].thread : 0;
}

// Nodes, values and callbacks stay, so a test can look at the calls of its next step alone.
FAKE_EXPORT void fake_zb_clear_log(void)
{
    Network& net = Net();
    std::lock_guard lock(net.lock);
    net.log.clear();
}
