/*
 * Returns at once, without touching the engine or its components.
 */
#include "engine/CSynth.h"

void CSynth::FlushPendingRepaints() {}
