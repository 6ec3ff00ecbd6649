#pragma once
// Stand-ins for the component types whose working classes exist only in the 32-bit
// deliverables (vision, video and VLC stream components). A schematic holding them
// still loads: the placeholder takes the connectors of its type's catalogue entry, keeps
// its links, reads and writes only the common component record and answers everything
// else with the component defaults. Its name and description are the string resources
// of the working class. The DAQ and ZigBee placeholders behave as their hardware bases
// alone and load no vendor library.
#include "catalogue/CInstNamedComponent.h"
#include "catalogue/ComponentFactory.h"
#include "engine/protocol/CInst.h"
#include "engine/events/CInstIOComponentBase.h"

#include <span>

template <unsigned NameId, unsigned DescriptionId>
class CInstPlaceholder : public CInstNamedComponent<CInst, NameId, DescriptionId> {
public:
    using CInstNamedComponent<CInst, NameId, DescriptionId>::CInstNamedComponent;
};

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstGaussianBlur final : public CInstPlaceholder<22169, 22168> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstHaarFace final : public CInstPlaceholder<22403, 22402> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstCamShift final : public CInstPlaceholder<20630, 20629> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstColourDetect final : public CInstPlaceholder<20925, 20924> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstMotionDetect final : public CInstPlaceholder<23523, 23522> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/video).
#if !CORVANE_X86_COMPONENTS
class CInstVideoSave final : public CInstPlaceholder<25884, 25883> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/video).
#if !CORVANE_X86_COMPONENTS
class CInstVideoDelay final : public CInstPlaceholder<25874, 25873> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/video).
#if !CORVANE_X86_COMPONENTS
class CInstVlcAudioStreamIn final : public CInstPlaceholder<26400, 26401> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstWebCam final : public CInstPlaceholder<20668, 20667> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstImShow final : public CInstPlaceholder<22580, 22579> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/vision).
#if !CORVANE_X86_COMPONENTS
class CInstCannyEdge final : public CInstPlaceholder<20654, 20653> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

// The 32-bit x86 tree defines the working class under this name (components/x86/video).
#if !CORVANE_X86_COMPONENTS
class CInstVlcVideoStreamIn final : public CInstPlaceholder<25901, 25900> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};
#endif

template <unsigned NameId, unsigned DescriptionId>
using CInstDaqPlaceholder = CInstNamedComponent<CInstIOComponentTickerBase, NameId, DescriptionId>;

template <unsigned NameId, unsigned DescriptionId>
using CInstZigBeePlaceholder = CInstNamedComponent<CInstIOComponentBase, NameId, DescriptionId>;

// The 32-bit tree serves the DAQ ids with its own classes of these names (components/x86/daq).
#if !CORVANE_X86_COMPONENTS
class CInstMCDAQ1208FS final : public CInstDaqPlaceholder<23287, 23286> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstMCDAQ1608FS final : public CInstDaqPlaceholder<23289, 23288> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstMCDAQUSBTEMP final : public CInstDaqPlaceholder<23291, 23290> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
#endif

// The 32-bit tree serves the ZigBee ids with its own classes of these names (components/x86/zigbee).
#if !CORVANE_X86_COMPONENTS
class CInstNetvoxUSB final : public CInstZigBeePlaceholder<23777, 23776> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstNetvoxPowerOutlet final : public CInstZigBeePlaceholder<23749, 23748> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstNetvoxTempSensor final : public CInstZigBeePlaceholder<23774, 23773> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstNetvoxAlarmSecurity final : public CInstZigBeePlaceholder<23701, 23700> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstNetvoxLightSensor final : public CInstZigBeePlaceholder<23722, 23721> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};
#endif

// The placeholders' create functions, which the factory holds from its first use. A
// build with the working classes registers those under the same class names.
std::span<const InstClassEntry> GetPlaceholderClasses();
