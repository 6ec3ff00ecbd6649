#pragma once
// The four audio device end points in a test catalogue: the ASIO ones make their channel
// connectors themselves, the DirectSound ones have two Mono channels each.
#include "catalogue/types/ConnectorType.h"
#include "devices/audio/CInstStreamAsioIn.h"
#include "devices/audio/CInstStreamAsioOut.h"
#include "devices/audio/CInstStreamDirectSoundIn.h"
#include "devices/audio/CInstStreamDirectSoundOut.h"
#include "tests/support/TestTypeRecord.h"

inline void DefineDeviceEndPoints(TestCatalogue& c)
{
    c.Define(CInstStreamAsioIn::kTypeId, {}, {});
    c.Define(CInstStreamAsioOut::kTypeId, {}, {ctString});
    c.Define(CInstStreamDirectSoundIn::kTypeId, {}, {ctMono, ctMono});
    c.Define(CInstStreamDirectSoundOut::kTypeId, {ctMono, ctMono}, {ctString});
    c.Register<CInstStreamAsioIn>(CInstStreamAsioIn::kTypeId);
    c.Register<CInstStreamAsioOut>(CInstStreamAsioOut::kTypeId);
}
