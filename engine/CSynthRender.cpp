/*
 * Returns at once from both calls, leaving the caller's buffers untouched.
 */
#include "engine/CSynth.h"

void CSynth::RenderRange(float**, int, int, bool) {}

void CSynth::EndOfBlockStep(int) {}
