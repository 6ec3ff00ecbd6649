/*
 * Hands every caller the same settings object, built with its defaults on the first call.
 */
#include "engine/COptions.h"

COptions& GetOptions()
{
    static COptions options;
    return options;
}
