/*
 * Maps type ids to insertion keys and back over one constant table.
 */
#include "catalogue/ShortcutKeys.h"

#include <algorithm>
#include <iterator>

namespace {

struct ShortcutKey {
    int typeId;
    char key;
};

// Ascending by type id.
constexpr ShortcutKey kShortcutKeys[] = {
    {1, 'M'},   {11, 'F'},  {17, 'Z'},  {22, 'Q'},  {29, 'D'},   {88, 'S'},
    {138, 'I'}, {139, 'O'}, {154, 'C'}, {236, 'A'}, {401, 'T'},  {402, 'R'},
    {406, 'B'}, {1110, 'E'}, {1191, 'G'}, {1192, 'P'},
};

}  // namespace

// The binary search relies on the ascending order: id 12 lands on the entry for 17, which does not
// match, and gives 0.
char GetShortcutKeyForType(int typeId)
{
    auto it = std::lower_bound(std::begin(kShortcutKeys), std::end(kShortcutKeys), typeId,
                               [](const ShortcutKey& k, int id) { return k.typeId < id; });
    return it != std::end(kShortcutKeys) && it->typeId == typeId ? it->key : 0;
}

int GetTypeForShortcutKey(int key)
{
    // Higher bits are dropped, so 0x14D counts as 'M' and gives type 1.
    char wanted = char(key & 0xFF);
    for (const ShortcutKey& k : kShortcutKeys)
        if (k.key == wanted)
            return k.typeId;
    return -1;
}
