#pragma once
// Control calls of the fake ZigBee network (fake_zbdevice.cpp): nodes by IEEE text with
// end points of the four device kinds, values the tests set, nodes that answer or not,
// the network start's result, reports sent through the registered callbacks from a
// thread of the fake's own, and a log of every library call with the thread that made it.
#include <string>
#include <vector>

extern "C" {

void fake_zb_reset(void);
// What zb_dev_initialize answers from now on (0 at first).
void fake_zb_set_init_result(int result);
// A node the network knows from now on; endPoints 0 makes one without end points.
void fake_zb_add_node(const char* ieee, int endPoints);
void fake_zb_set_alive(const char* ieee, int alive);
// A value of the node's first end point by name: "zone_type", "alarm1", "tamper",
// "trouble", "power_level" (the zone record's byte), "heartbeat", "brightness",
// "outlet_status", "current", "voltage", "power", "energy", "temperature", "humidity",
// "ultraviolet", or "node_power" (the node's power-source level).
void fake_zb_set_value(const char* ieee, const char* name, double value);
// Calls every callback registered on the node's first end point, from a new thread, and
// waits for it; answers how many were called.
int fake_zb_report(const char* ieee);
// The same on the calling thread.
int fake_zb_report_here(const char* ieee);
int fake_zb_callback_count(const char* ieee);
int fake_zb_log_count(void);
int fake_zb_log_entry(int index, char* text, int capacity);
unsigned long fake_zb_log_thread(int index);
void fake_zb_clear_log(void);
}

inline std::vector<std::string> FakeZigBeeLog(const std::string& prefix = {})
{
    std::vector<std::string> entries;
    char text[512];
    for (int i = 0; i < fake_zb_log_count(); ++i) {
        fake_zb_log_entry(i, text, int(sizeof text));
        if (std::string(text).starts_with(prefix))
            entries.emplace_back(text);
    }
    return entries;
}
