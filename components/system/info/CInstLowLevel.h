#pragma once
// CInstLowLevel: a marker component with no connectors and no behaviour of its own.
#include "engine/protocol/CInst.h"

class CInstLowLevel : public CInst {
public:
    using CInst::CInst;
};
