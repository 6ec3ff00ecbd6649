#pragma once
// What the tests know of the fake plug-in: its class, parameter and state layout, and the
// extra functions it exports so that a test can see what the host did to it.
#include "platform/vst3/FUnknown.h"
#include "platform/vst3/ProcessContext.h"

namespace fake_gain {

constexpr vst3::Uid kClassId = vst3::MakeUid(0xC0A7A7E5, 0x6A1A4E00, 0x9F3B0001, 0x00000042);
constexpr vst3::ParamID kGainId = 100;
constexpr const char kStateMagic[4] = {'F', 'G', 'A', 'N'};

// Objects of the library alive now (the factory and the instances).
using LiveObjectsFunction = int (*)();
constexpr const char* kLiveObjectsName = "FakeGainLiveObjects";
// ModuleEntry calls not yet matched by ModuleExit.
using EntryDepthFunction = int (*)();
constexpr const char* kEntryDepthName = "FakeGainEntryDepth";
// The process context of the last block that had samples, and the host name the last
// initialize found (UTF-8).
using LastContextFunction = void (*)(vst3::ProcessContext*);
constexpr const char* kLastContextName = "FakeGainLastContext";
using HostNameFunction = const char* (*)();
constexpr const char* kHostNameName = "FakeGainHostName";

} // namespace fake_gain
