#pragma once
// Stand-ins for the component types whose working classes exist only in the 32-bit
// deliverables (vision, video and VLC stream components). A schematic holding them
// still loads: the placeholder takes the connectors of its type's catalogue entry, keeps
// its links, reads and writes only the common component record and answers everything
// else with the component defaults. Its name and description are the string resources
// of the working class. The DAQ and ZigBee placeholders come with their hardware bases.
#include "catalogue/ComponentFactory.h"
#include "catalogue/StringResources.h"
#include "engine/CInst.h"

#include <span>

template <unsigned NameId, unsigned DescriptionId>
class CInstPlaceholder : public CInst {
public:
    using CInst::CInst;

    CString GetTypeName() override { return LoadStringResource(NameId); }
    CString GetTypeDescription() override { return LoadStringResource(DescriptionId); }
};

class CInstGaussianBlur final : public CInstPlaceholder<22169, 22168> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstHaarFace final : public CInstPlaceholder<22403, 22402> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstCamShift final : public CInstPlaceholder<20630, 20629> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstColourDetect final : public CInstPlaceholder<20925, 20924> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstMotionDetect final : public CInstPlaceholder<23523, 23522> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstVideoSave final : public CInstPlaceholder<25884, 25883> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstVideoDelay final : public CInstPlaceholder<25874, 25873> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstVlcAudioStreamIn final : public CInstPlaceholder<26400, 26401> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstWebCam final : public CInstPlaceholder<20668, 20667> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstImShow final : public CInstPlaceholder<22580, 22579> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstCannyEdge final : public CInstPlaceholder<20654, 20653> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

class CInstVlcVideoStreamIn final : public CInstPlaceholder<25901, 25900> {
public:
    using CInstPlaceholder::CInstPlaceholder;
};

// The placeholders' create functions, which the factory holds from its first use. A
// build with the working classes registers those under the same class names.
std::span<const InstClassEntry> GetPlaceholderClasses();
