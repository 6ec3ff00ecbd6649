#pragma once
// The Frame class of our Ruby API: a block of float samples in a buffer of Ruby's own
// allocator (a size it cannot give is NoMemoryError, never a crash). Interpreter thread only.
#include <ruby.h>

#include <cstdint>
#include <string>
#include <string_view>

// The samples of a Frame object and their count; false for any other value.
bool RubyFrameSamples(VALUE value, float** samples, int32_t* count);
// Makes a Frame hold a copy of `count` samples (its buffer is replaced only when the count
// changes); false for any other value. May raise NoMemoryError: call it protected.
bool RubyFrameAssign(VALUE value, const float* samples, int32_t count);
// A new, empty Frame.
VALUE RubyNewFrame();
// "count:%f:%f..." and back; a count that the text cannot hold raises ArgumentError.
std::string FrameDumpText(const float* samples, int32_t count);
VALUE RubyFrameFromDumpText(const char* text, size_t length);
// The parts of that parse that need no interpreter: the count (false when the text cannot
// hold it) and the samples into a buffer of that count (missing ones stay as they are).
bool FrameDumpCount(std::string_view dump, int32_t* count);
void ReadFrameDumpSamples(std::string_view dump, float* samples, int32_t count);

// The initialiser (ruby/classes/RubyInitialisers.h).
void InitFrameClass();
