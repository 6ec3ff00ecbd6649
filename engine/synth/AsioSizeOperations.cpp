/*
 * Keeps one process-wide set of operations, replaced whole by each install; the getters ask the
 * installed operation on each call and cache no size.
 */
#include "engine/synth/AsioSizeOperations.h"

namespace {

AsioSizeOperations& Operations()
{
    static AsioSizeOperations operations;
    return operations;
}

// A null operation reads as 0.
int Call(int (*operation)())
{
    return operation ? operation() : 0;
}

} // namespace

void InstallAsioSizeOperations(const AsioSizeOperations& operations)
{
    Operations() = operations;
}

int AsioSizes_Preferred()
{
    return Call(Operations().preferred);
}

int AsioSizes_Minimum()
{
    return Call(Operations().minimum);
}

int AsioSizes_Maximum()
{
    return Call(Operations().maximum);
}

int AsioSizes_Granularity()
{
    return Call(Operations().granularity);
}
