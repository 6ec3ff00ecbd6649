#pragma once
// Control calls of the fake Phidgets library (fake_phidget21.cpp), which exports every
// call the components bind. Handles remember their device class; getters answer from a
// store that setters write; every call is logged with its arguments. Attach, detach and
// data callbacks are fired from the fake's own thread, never the caller's.
#include "components/hardware/phidgets/Phidget21Api.h"

#include <functional>
#include <string>
#include <vector>

namespace fake_phidget {

// Forgets the log once everything queued has been delivered; handles stay.
void Reset();
// Every call made so far, as "name(arguments)": handles as "#n", in order.
std::vector<std::string> Log();
// The calls whose text begins with the given text.
std::vector<std::string> Calls(const std::string& head);
// The newest handle of a device class ("InterfaceKit", "Spatial", ...); null when none.
PhidgetHandle Latest(const std::string& deviceClass);
// Calls that reached a handle after it was deleted.
int CallsOnDeletedHandles();
// What getters of the handle answer for a key (the call's name after "get", then its
// index when it takes one: "DeviceID", "Stopped2").
void Store(PhidgetHandle handle, const std::string& key, double value);

// Queued for the fake's thread: an attach with the model and serial number, a detach.
// Getters fail while the device is not attached.
void Attach(PhidgetHandle handle, int deviceId, int serial);
void Detach(PhidgetHandle handle);
// Queued for the fake's thread: calls the handler installed for the event ("OnSensorChange",
// "OnSpatialData", ...) with its context, when one is installed.
void Fire(PhidgetHandle handle, const std::string& event, std::function<void(void* handler, void* context)> call);
// Waits until everything queued so far has been delivered.
void Flush();

} // namespace fake_phidget
