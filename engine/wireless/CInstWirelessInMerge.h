#pragma once
// What the files of the Wireless In share: the merge record of several sources, made on
// first need, and the walk over the sources.
#include "engine/protocol/CConnectorIn.h"
#include "engine/wireless/CInstWirelessIn.h"

#include <map>
#include <memory>
#include <vector>

// Values, arrays and plain streams.
struct CInstWirelessIn::Merge {
    CallId allocationCallId = CallId(-1);
    // One guard for the data and the sound initialisation of a pass.
    CallId initCallId = CallId(-1);
    // The data-block offset of the summed stream value (16 bytes).
    int mergedOffset = 0;
    CallId compileCallIds[4] = {CallId(-1), CallId(-1), CallId(-1), CallId(-1)};
    // Bus members: the 32-byte scratch area, then one slot per member name.
    CallId busAllocationCallId = CallId(-1);
    int busScratchOffset = 0;
    std::map<CString, int> busMemberOffsets;
    // Shared by the plain and the bus form of an element type: valid until the next pull.
    std::unique_ptr<std::vector<float>> floats;
    std::unique_ptr<std::vector<int>> ints;
    std::unique_ptr<std::vector<CString>> strings;
};

// A source may relink while it answers: each one is looked up by position again.
template <class F> void CInstWirelessIn::ForEachSource(F f) const
{
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (CConnectorIn* in = SourceInput(i))
            f(in);
    }
}
