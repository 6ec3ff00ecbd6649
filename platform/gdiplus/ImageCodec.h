#pragma once
// The image codecs: their ids (an encoder and the decoder of the same format share one)
// and the lists of installed encoders and decoders.
#include "platform/gdiplus/GdiplusFlat.h"

namespace Gdiplus {

inline constexpr Guid BmpCodecId{0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr Guid JpegCodecId{0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr Guid GifCodecId{0x557CF402, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr Guid TiffCodecId{0x557CF405, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
inline constexpr Guid PngCodecId{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// One entry of a codec list; the texts live in the list's own memory.
struct ImageCodecInfo {
    Guid Clsid;
    Guid FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

// size is the bytes the whole list needs, the entries and their texts.
inline Status GetImageEncodersSize(UINT* count, UINT* size)
{
    return Flat::GdipGetImageEncodersSize(count, size);
}

inline Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders)
{
    return Flat::GdipGetImageEncoders(count, size, encoders);
}

inline Status GetImageDecodersSize(UINT* count, UINT* size)
{
    return Flat::GdipGetImageDecodersSize(count, size);
}

inline Status GetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders)
{
    return Flat::GdipGetImageDecoders(count, size, decoders);
}

} // namespace Gdiplus
