/*
 * Resets a caller's point record in place.
 */
#include "engine/protocol/PointArrayRef.h"

PointArrayRef* PointArrayRef_Init(PointArrayRef* record, int32_t count)
{
    record->count = count;
    // Overwrites the pointer without freeing any vector.
    record->x = nullptr;
    record->y = nullptr;
    return record;
}
