#pragma once
// The brush classes of our Ruby drawing API: Brush (one colour), LinearGradientBrush,
// PathGradientBrush, TextureBrush and HatchBrush, each a data object owning one brush of
// our drawing layer. Gradient points, rectangles and centres are in grid units until a
// View scales a copy. No saved text; only Brush can be copied. Interpreter thread only,
// but for the pure functions.
#include "platform/gdiplus/Brush.h"

#include <ruby.h>

#include <string>

// The brush of an object of one of the five classes that is our data object; null for
// anything else (a plain class of one of these names included).
const Gdiplus::Brush* RubyBrushOf(VALUE value);

// The wrap mode of a setWrapMode keyword (lower-cased), by the class's name:
// "LinearGradientBrush", "PathGradientBrush" or "TextureBrush".
int BrushWrapModeOfText(const char* className, const std::string& lowered);
// The hatch pattern of a style text (upper-cased): a word or its value's decimal text;
// anything else the horizontal pattern 0.
int HatchStyleOfText(const std::string& upper);

// The initialisers (ruby/classes/RubyInitialisers.h), in this order after the Pen's.
void InitBrushClass();
void InitLinearGradientBrushClass();
void InitPathGradientBrushClass();
void InitTextureBrushClass();
void InitHatchBrushClass();
