#pragma once
// The process-wide facts beside the run mode (base/RunMode.h): the path of the
// library file that holds the running code, the device switch, and the product's fixed
// names. Set on the start-up road, then only read, from any thread.
#include "platform/mfc/CString.h"

#include <cstdint>

void SetModulePath(const CString& path);
CString GetModulePath();

// Tested with the run mode by the device layers; the deliverables never set it, so it is 0.
uint8_t GetDeviceSwitch();

int32_t GetSchematicFileVersion();
const char* GetProductName();
const char* GetProductKeyPath();
