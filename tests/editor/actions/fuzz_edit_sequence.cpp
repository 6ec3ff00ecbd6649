// Bytes choose a sequence of edits over a fixture (EditSequence.h): undoing the whole
// sequence saves the schematic as before it, byte for byte, and redoing it all saves it as
// at its end.
#include "tests/editor/actions/EditSequence.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    edit_sequence::EditSequenceBench bench;
    const edit_sequence::Outcome o = bench.Run(data, size);
    if (o.undone != o.start || o.redone != o.end)
        std::abort();
    return 0;
}
