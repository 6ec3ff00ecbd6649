#pragma once
// The Bitmap and BitmapData classes of our Ruby drawing API. A Bitmap owns a picture of
// our drawing layer (or none: a file that could not be read, bytes that are no picture);
// its sizes are pixels, an eighth of a grid unit each. A BitmapData is the locked pixels
// of one Bitmap: it shares the picture, so neither object can be collected under the
// other, and it ends its lock when it goes if Ruby code did not. The saved text of a
// Bitmap is a reference into the current bitmap pool or the picture as PNG in hex.
// Interpreter thread only, but for the pure functions.
#include "components/gui/draw/ImageEncoders.h" // GetEncoderClsid
#include "platform/gdiplus/Image.h"

#include <ruby.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBitmapPool;

// The picture of a Bitmap object that is our data object and has one; null for anything
// else.
Gdiplus::Bitmap* RubyBitmapOf(VALUE value);
// A new Bitmap object owning the picture (null: a Bitmap without one).
VALUE RubyBitmapFromImage(Gdiplus::Bitmap* picture);
// A copy of the whole picture in its own pixel format; the caller owns it.
Gdiplus::Bitmap* RubyBitmapCopy(const Gdiplus::Bitmap& picture);

// Two lower-case digits a byte, and back: one byte per pair of characters (a last odd
// one ignored), digits and the letters a to f in either case, anything else 0.
std::string BitmapBytesToHexText(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> BitmapHexTextToBytes(std::string_view text);
// "00" and the position, with a blank after an even number of digits: always an odd
// length. The position a reference names, or -1 when the text names none.
std::string BitmapPoolReferenceText(int index);
int BitmapPoolReferenceIndex(std::string_view text);


// The initialisers (ruby/classes/RubyInitialisers.h), after the GraphicsPath's.
void InitBitmapDataClass();
void InitBitmapClass();
