#pragma once
// The base of the serial components: a device-thread component (its connect and reader
// threads post what they find), which follows its module's removal and undo as every
// device-thread component does.
#include "engine/events/CInstIOComponentBase.h"

class CInstComPortBase : public CInstIOComponentBase {
public:
    using CInstIOComponentBase::CInstIOComponentBase;
};
