#pragma once
// The ZigBee device library as the ZigBee components call it: our own C table, one
// function per call they make, the library's object first. The vendor's library offers
// these calls as members of its classes; a Linux library that implements the names below
// (a thin wrapper, or the test's fake network) is bound at run time, all or none.
#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" {

// The library's objects: a node of the network and one of its end points (a device).
typedef struct ZBNode ZBNode;
typedef struct ZBEndPoint ZBEndPoint;

// The device report callback: the context registered with it and four numbers that
// belong to the library.
typedef uint32_t (*ZBDeviceCallback)(void* context, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// The network's start settings, passed by value.
typedef struct ZBSettings {
    uint32_t words[51];
} ZBSettings;

// A configure-reporting record.
typedef struct TagConfigureData {
    uint8_t direction;
    uint8_t padding;
    uint16_t attribute;
    uint8_t dataType;
    uint8_t reserved;
    uint16_t minInterval;
    uint16_t maxInterval;
    uint16_t timeout;
    uint32_t reportableChange;
    uint32_t reserved2;
} TagConfigureData;

// A zone status record: the words at 0, 8 and 24 are three flags' values, the byte at 32
// the power level.
typedef struct TagIASStatus {
    uint32_t alarm1;
    uint32_t alarm2;
    uint32_t tamper;
    uint32_t battery;
    uint32_t supervisionReports;
    uint32_t restoreReports;
    uint32_t trouble;
    uint32_t acMains;
    uint8_t powerLevel;
    uint8_t reserved[3];
} TagIASStatus;
}

static_assert(sizeof(ZBSettings) == 204);
static_assert(sizeof(TagConfigureData) == 20);
static_assert(offsetof(TagConfigureData, dataType) == 4 && offsetof(TagConfigureData, minInterval) == 6 &&
              offsetof(TagConfigureData, maxInterval) == 8 && offsetof(TagConfigureData, reportableChange) == 12 &&
              offsetof(TagConfigureData, reserved2) == 16);
static_assert(sizeof(TagIASStatus) >= 36);
static_assert(offsetof(TagIASStatus, alarm1) == 0 && offsetof(TagIASStatus, tamper) == 8 &&
              offsetof(TagIASStatus, trouble) == 24 && offsetof(TagIASStatus, powerLevel) == 32);

struct ZBDeviceApi {
    // The network.
    int32_t (*devInitialize)(ZBSettings settings, void* owner);
    int32_t (*clearNode)();
    int32_t (*devInvalidate)();
    // ieee: a writable text of at least 64 characters and its terminator.
    int32_t (*getNodeByIeee)(char* ieee, ZBNode** node);
    int32_t (*addDeviceByIeee)(char* ieee);
    int32_t (*checkDeviceAlive)(ZBNode* node, int32_t tries);
    // Nodes.
    int32_t (*nodeGetCount)(ZBNode* node);
    ZBEndPoint* (*nodeGetEndPointByIndex)(ZBNode* node, int32_t index);
    int32_t (*nodeGetPowerSourceLevel)(ZBNode* node);
    // End points of every kind.
    void (*endPointAddCallback)(ZBEndPoint* endPoint, void* context, ZBDeviceCallback callback);
    void (*endPointDelCallback)(ZBEndPoint* endPoint, void* context);
    const char* (*endPointGetIeee)(ZBEndPoint* endPoint);
    void (*endPointSecondOperation)(ZBEndPoint* endPoint, int32_t value);
    int32_t (*endPointConfigureReport)(ZBEndPoint* endPoint, int32_t cluster, int32_t count, TagConfigureData* data);
    // Zone devices.
    int32_t (*iasZoneType)(ZBEndPoint* endPoint);
    void (*iasZoneStatus)(ZBEndPoint* endPoint, TagIASStatus* status);
    uint32_t (*iasHeartBeatPeriod)(ZBEndPoint* endPoint);
    void (*iasWriteHeartBeatPeriod)(ZBEndPoint* endPoint, uint32_t period);
    // Light sensors.
    int32_t (*lightBrightness)(ZBEndPoint* endPoint);
    // Mains outlets.
    void (*outletTurnOn)(ZBEndPoint* endPoint);
    void (*outletTurnOff)(ZBEndPoint* endPoint);
    void (*outletToggle)(ZBEndPoint* endPoint);
    int32_t (*outletStatus)(ZBEndPoint* endPoint);
    int32_t (*outletCurrent)(ZBEndPoint* endPoint);
    int32_t (*outletVoltage)(ZBEndPoint* endPoint);
    int32_t (*outletPower)(ZBEndPoint* endPoint);
    float (*outletEnergy)(ZBEndPoint* endPoint);
    // Temperature sensors.
    float (*tempTemperature)(ZBEndPoint* endPoint);
    float (*tempHumidity)(ZBEndPoint* endPoint);
    int32_t (*tempUltraViolet)(ZBEndPoint* endPoint);
};

// The library's bound calls (bound once, then kept), or null when the library or one of
// its calls is missing (tried again on the next call).
const ZBDeviceApi* GetZBDeviceApi();
// For tests: forgets the bound calls, after the library's files were changed.
void ForgetZBDeviceApi();
