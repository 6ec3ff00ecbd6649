/*
 * Keeps an SVG text with two things derived from it, the parsed drawing and the rendered bitmap.
 * Loading a file replaces all three together, and only after the new text has parsed. Loading from
 * an archive sets just the text and drops the other two, which R2L_GetBitmap rebuilds on demand. A
 * trigger on a size or mode input drops only the bitmap.
 */
#include "components/system/files/CInstSvg.h"

#include "base/Files.h"
#include "components/shared/samples/WaveData.h"
#include "components/system/files/SvgRenderer.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/gdiplus/Image.h"
#include "platform/mfc/CArchive.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The order counts: L2R_TriggerId treats inWidth to inVertical as one range.
enum Input : int16_t { inFile, inWidth, inHeight, inHorizontal, inVertical, inLoad };
enum Output : int16_t { outImage, outLoaded, outNotFound };

constexpr uint32_t kMaxSvgText = 1048576;

// The text up to its first zero byte.
std::string_view UpToZero(const char* bytes, size_t count)
{
    // An empty vector may have a null data pointer, which must not reach memchr.
    if (count == 0)
        return {};
    const void* zero = std::memchr(bytes, 0, count);
    return std::string_view(bytes, zero ? size_t(static_cast<const char*>(zero) - bytes) : count);
}

} // namespace

CInstSvg::CInstSvg(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CInstSvg::~CInstSvg() = default;

float CInstSvg::Side(int16_t input, float own)
{
    CConnectorIn* in = GetInputConnector(input);
    if (!in || in->GetLinkCount() == 0)
        return own;
    const float value = in->R2L_GetFloat(NextTriggerId());
    // NaN, infinity and anything up to 1 become 1: 0.5 gives 1, while 200 stays 200.
    return std::isfinite(value) && value > 1 ? value : 1.0f;
}

std::unique_ptr<Gdiplus::Bitmap> CInstSvg::Render(const SvgImage& image)
{
    auto text = [&](int16_t input) {
        CConnectorIn* in = GetInputConnector(input);
        return in ? in->R2L_GetString(NextTriggerId()) : CString();
    };
    const float width = Side(inWidth, image.width);
    const float height = Side(inHeight, image.height);
    return RenderSvg(image, PlaceSvg(image, width, height, text(inHorizontal), text(inVertical)));
}

// The bitmap stays owned by the component and lives only until m_bitmap is next reset or replaced.
// The result is null when there is no text or the text does not parse.
Gdiplus::Bitmap* CInstSvg::R2L_GetBitmap(CallId, int16_t output)
{
    if (output != outImage)
        return nullptr;
    if (m_bitmap)
        return m_bitmap.get();
    if (!m_image && !m_text.empty())
        m_image = ParseSvg(m_text);
    if (m_image)
        m_bitmap = Render(*m_image);
    return m_bitmap.get();
}

void CInstSvg::L2R_TriggerId(CallId, int16_t input)
{
    if (input == inLoad) {
        LoadFile();
    } else if (input >= inWidth && input <= inVertical) {
        m_bitmap.reset();
        FireOutput(*this, outImage, NextTriggerId());
    }
}

void CInstSvg::LoadFile()
{
    CConnectorIn* file = GetInputConnector(inFile);
    const CString path = file ? file->R2L_GetString(NextTriggerId()) : CString();
    if (!FileExists(path)) {
        FireOutput(*this, outNotFound, NextTriggerId());
        return;
    }
    std::vector<char> buffer(kMaxSvgText + 1, 0);
    uint32_t count = kMaxSvgText;
    ReadFileToBuffer(path, buffer.data(), count);
    if (count == 0 || count > kMaxSvgText)
        return; // empty or unreadable: what was there stays
    const std::string_view text = UpToZero(buffer.data(), count);
    std::optional<SvgImage> image = ParseSvg(text);
    if (!image)
        return;
    // Everything is built in locals first, so a file that fails to parse leaves the old drawing
    // whole.
    std::unique_ptr<Gdiplus::Bitmap> bitmap = Render(*image);
    m_text.assign(text);
    m_image = std::move(image);
    m_bitmap = std::move(bitmap);
    FireOutput(*this, outImage, NextTriggerId());
    FireOutput(*this, outLoaded, NextTriggerId());
}

void CInstSvg::LoadBin(CArchive& ar, int16_t)
{
    INT length = 0;
    ar >> length;
    // The length is checked before it sizes the vector; a negative one is presented as the largest
    // possible count.
    ar.CheckCountFits(length < 0 ? ~ULONGLONG(0) : ULONGLONG(length), 1);
    std::vector<char> bytes(static_cast<size_t>(length));
    if (length > 0 && ar.Read(bytes.data(), UINT(length)) != UINT(length))
        ar.CheckCountFits(ULONGLONG(length), 1); // reports the short read
    m_text.assign(UpToZero(bytes.data(), bytes.size()));
    m_image.reset();
    m_bitmap.reset();
}

void CInstSvg::SaveBin(CArchive& ar)
{
    if (m_text.empty()) {
        ar << INT(0);
        return;
    }
    // The stored length includes the closing zero: "<svg/>" is written as 7, its six characters
    // and a zero byte. LoadBin cuts the text at that zero again.
    ar << INT(m_text.size() + 1);
    ar.Write(m_text.data(), UINT(m_text.size()));
    ar << BYTE(0);
}
