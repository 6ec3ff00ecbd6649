/*
 * Collects the class tables of the component libraries and enters them in the factory.
 * Registration takes the combined list, then installs the driver notices, the MIDI devices and the
 * ASIO sizes, and hands back the faults found in the tables.
 */
#include "catalogue/all/AllComponentClasses.h"

#include "catalogue/ComponentFactory.h"
#include "components/data/DataClasses.h"
#include "components/gui/GuiClasses.h"
#include "components/hardware/DriverNotices.h"
#include "components/hardware/HardwareClasses.h"
#include "components/logic/LogicClasses.h"
#include "components/system/SystemClasses.h"
#include "devices/DeviceClasses.h"
#include "devices/audio/AudioDeviceLayers.h"
#include "devices/midi/MidiDeviceLayer.h"
#include "engine/modules/EngineClasses.h"
#include "ruby/RubyClasses.h"
#include "ruby/bridges/RubyBridgeClasses.h"
#include "shell/presets/PresetClasses.h"
#include "stream/StreamClasses.h"
#if CORVANE_X86_COMPONENTS
#include "components/x86/X86Classes.h"
#endif

#include <cstdio>
#include <cstdlib>

InstClassTables GetAllComponentClassTables()
{
    // The catalogue's own tables come first; the x86 table is appended last, in builds that
    // include those components.
    InstClassTables tables = GetCatalogueClassTables();
    for (std::span<const InstClassEntry> table :
         {GetEngineClasses(), GetStreamClasses(), GetDeviceClasses(), GetGuiClasses(),
          GetLogicClasses(), GetDataClasses(), GetPresetClasses(), GetRubyClasses(),
          GetSystemClasses(), GetHardwareClasses(), GetRubyBridgeClasses()})
        tables.push_back(table);
#if CORVANE_X86_COMPONENTS
    tables.push_back(GetX86Classes());
#endif
    return tables;
}

std::vector<InstClassFault> RegisterAllComponentClasses()
{
    std::vector<InstClassFault> faults = RegisterInstClassTables(GetAllComponentClassTables());
    InstallDriverNotices();
    InstallMidiDevices();
    InstallAsioSizes();
#ifndef NDEBUG
    // This block exists only in debug builds. With NDEBUG defined the program carries on despite
    // faults, so the caller has to look at the returned list.
    if (!faults.empty()) {
        std::fprintf(stderr, "RegisterAllComponentClasses> faulty registration tables:\n%s",
                     DescribeInstClassFaults(faults).c_str());
        std::abort();
    }
#endif
    return faults;
}
