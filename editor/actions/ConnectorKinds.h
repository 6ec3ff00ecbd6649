#pragma once
// What the link and connector actions ask of a connector type: whether a change to a
// connector of that type may change what the audio code compiles from; and of a
// component type: whether a new link or connector type may overwrite its state.
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"

// Every stream type, and the bus that carries them.
inline bool IsStreamLikeType(int type)
{
    return type == ctBus || ConnectorTypeIs(type, ctkStream);
}

// The edit components (Float, Int, String, code, Boolean) whose state a new link into
// them, or a new connector type, may overwrite: the action keeps it to give it back.
inline bool KeepsStateAcrossLinks(int typeId)
{
    for (int id : {11, 29, 88, 236, 406})
        if (typeId == id)
            return true;
    return false;
}
