#pragma once
// The running offset of a bus allocation walk: where the next data-block slot begins.
struct OffsetAllocator {
    int nextOffset = 0;
};
