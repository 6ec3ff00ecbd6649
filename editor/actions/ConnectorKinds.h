#pragma once
// What the link and connector actions ask of a connector type: whether a change to a
// connector of that type may change what the audio code compiles from.
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"

// Every stream type, and the bus that carries them.
inline bool IsStreamLikeType(int type)
{
    return type == ctBus || ConnectorTypeIs(type, ctkStream);
}
