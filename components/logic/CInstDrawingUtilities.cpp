/*
 * Answers most pulls by pulling its own inputs under the caller's id and converting what comes
 * back, so those results are as fresh as the pull. The note number is the exception: it is cached,
 * and recomputed by a trigger before that trigger is passed on. Pens and areas are handed out as
 * pointers into the component, so the next pull on it replaces what a receiver still holds. The
 * pixel setter and the smoothing switch produce no value but change a bitmap or graphics object
 * that belongs to someone else.
 */
#include "components/logic/CInstDrawingUtilities.h"

#include "components/gui/draw/DashStyleText.h"
#include "components/logic/InputPulls.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Pen.h"

#include <cctype>

namespace {

constexpr float kPixelsPerGridUnit = 8.0f;
constexpr float kThinPenWidth = 0.2f;
constexpr int kMaxNameCharacters = 3;
constexpr int kSemitonesPerOctave = 12;

// The semitones of C, D, E, F, G, A and B; other letters add nothing.
int LetterSemitones(char letter)
{
    constexpr struct {
        char letter;
        int semitones;
    } kLetters[] = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    // The cast matters: toupper is undefined for a negative char, which a letter outside ASCII can
    // be.
    const char upper = char(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& row : kLetters)
        if (row.letter == upper)
            return row.semitones;
    return 0;
}

// An octave digit 0 to 8 gives 12 x (digit + 1); anything else nothing.
int OctaveSemitones(char digit)
{
    return digit >= '0' && digit <= '8' ? kSemitonesPerOctave * (digit - '0' + 1) : 0;
}

// The second character may be an accidental or already the octave. Only a lower-case b lowers the
// note; a capital B falls through to the octave test and adds nothing.
int AccidentalOrOctave(char c)
{
    if (c == '#')
        return 1;
    if (c == 'b')
        return -1;
    return OctaveSemitones(c);
}

// Passes a trigger on once per call id, with the same id.
void PassOnce(CInst& component, CallId id, CallId* last)
{
    if (CInst::CheckNewCallId(id, last))
        input_pulls::Fire(component, 0, id);
}

} // namespace

// ---- Note name to number -----------------------------------------------------------------

int CInstNoteNameToInt::NoteNumber(CString name)
{
    name.Trim();
    // A lone letter gives 0 like an empty name, and the check keeps the access to text[1] below in
    // range.
    if (name.GetLength() < 2)
        return 0;
    const CString text = name.Left(kMaxNameCharacters);
    // "C4" gives 0 + 60 = 60, "Bb3" gives 11 - 1 + 48 = 58 and "f#2" gives 5 + 1 + 36 = 42.
    // Characters after the third are ignored.
    int value = LetterSemitones(text[0]) + AccidentalOrOctave(text[1]);
    if (text.GetLength() >= 3)
        value += OctaveSemitones(text[2]);
    return value;
}

void CInstNoteNameToInt::Compute()
{
    // Pulls under a fresh id, not that of the trigger or pull that led here.
    m_value = NoteNumber(input_pulls::Text(*this, 0, NextTriggerId()));
}

void CInstNoteNameToInt::L2R_TriggerId(CallId id, int16_t)
{
    if (!CheckNewCallId(id, &m_lastCallId))
        return;
    // The renewed id is the one remembered and sent on. The value is computed before firing, so a
    // receiver that pulls during the trigger gets the new number.
    RenewCallId(&id);
    Compute();
    m_lastCallId = id;
    input_pulls::Fire(*this, 0, id);
}

int CInstNoteNameToInt::R2L_GetInt(CallId id, int16_t)
{
    // Only the first pull computes, and only if no trigger has done so before. The mark is set
    // ahead of Compute, so a pull that loops back here returns the stored value instead of
    // recursing.
    if (m_lastCallId == kNeverComputed) {
        m_lastCallId = id;
        Compute();
    }
    return m_value;
}

void CInstNoteNameToInt::UpdateInputProperties(int16_t)
{
    // Losing the link resets the number without firing. A new link changes nothing here; once a
    // value has been computed, it stands until the next trigger.
    if (!input_pulls::Linked(*this, 0))
        m_value = 0;
}

// ---- Pen ---------------------------------------------------------------------------------

CInstPen::CInstPen(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
}

// Defined here because the header only forward-declares Pen, and deleting it through the
// unique_ptr needs the full type.
CInstPen::~CInstPen() = default;

Gdiplus::Pen* CInstPen::R2L_GetPen(CallId id, float zoom, int16_t)
{
    CConnectorIn* colourIn = GetInputConnector(0);
    const Gdiplus::ARGB* colour = colourIn ? colourIn->R2L_GetColor(id) : nullptr;
    // The width scales with the zoom: 2 at zoom 1.5 draws 3 wide. A width of 0 or less falls back
    // to the thin pen, 0.3 at that zoom, and a missing colour to opaque black.
    const float width = input_pulls::Float(*this, 1, id) * zoom;
    m_pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(colour ? *colour : 0xFF000000),
                                           width > 0 ? width : kThinPenWidth * zoom);
    m_pen->SetDashStyle(DashStyleOfText(input_pulls::Text(*this, 2, id)));
    return m_pen.get();
}

void CInstPen::L2R_TriggerId(CallId id, int16_t)
{
    input_pulls::Fire(*this, 0, id);
}

// ---- Pixels to grid units ----------------------------------------------------------------

float CInstPixelToGrid::R2L_GetFloat(CallId id, int16_t)
{
    return input_pulls::Float(*this, 0, id) / kPixelsPerGridUnit;
}

void CInstPixelToGrid::L2R_TriggerId(CallId id, int16_t)
{
    PassOnce(*this, id, &m_lastCallId);
}

Gdiplus::RectF* CInstPixelToGridArea::R2L_GetArea(CallId id, int16_t)
{
    CConnectorIn* in = GetInputConnector(0);
    const Gdiplus::RectF* pixels = in ? in->R2L_GetArea(id) : nullptr;
    // Position and size are both divided, so 16, 8, 80, 40 becomes 2, 1, 10, 5. Without a source
    // rectangle the result is an empty area, never a null pointer.
    m_area = pixels ? Gdiplus::RectF(pixels->X / kPixelsPerGridUnit, pixels->Y / kPixelsPerGridUnit,
                                     pixels->Width / kPixelsPerGridUnit,
                                     pixels->Height / kPixelsPerGridUnit)
                    : Gdiplus::RectF();
    return &m_area;
}

void CInstPixelToGridArea::L2R_TriggerId(CallId id, int16_t)
{
    PassOnce(*this, id, &m_lastCallId);
}

// ---- Set pixel ---------------------------------------------------------------------------

void CInstSetPixel::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 4)
        return;
    CConnectorIn* bitmapIn = GetInputConnector(0);
    Gdiplus::Bitmap* bitmap = bitmapIn ? bitmapIn->R2L_GetBitmap(id) : nullptr;
    if (!bitmap)
        return;
    const int x = input_pulls::Int(*this, 1, id);
    const int y = input_pulls::Int(*this, 2, id);
    // Coordinates outside the bitmap are dropped, not clamped to its edge; the colour is then not
    // even pulled.
    if (x < 0 || y < 0 || x >= int(bitmap->GetWidth()) || y >= int(bitmap->GetHeight()))
        return;
    CConnectorIn* colourIn = GetInputConnector(3);
    const Gdiplus::ARGB* colour = colourIn ? colourIn->R2L_GetColor(id) : nullptr;
    if (colour)
        bitmap->SetPixel(x, y, Gdiplus::Color(*colour));
}

// ---- Smooth ------------------------------------------------------------------------------

void CInstSmooth::L2R_Draw(CallId id, Gdiplus::Graphics* graphics, float zoom, int offsetX,
                           int offsetY, int16_t input, void* extra)
{
    // Without a graphics object there is no state to switch, but the call must still travel down
    // the chain.
    if (!graphics) {
        CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, extra);
        return;
    }
    const bool smooth = input_pulls::Boolean(*this, 1, id);
    // An unlinked text input follows the opposite of smoothing: smooth drawing gets anti-aliased
    // text, unsmoothed drawing ClearType. The system default hint is reached only when the input
    // is linked and false while smoothing is off.
    const bool clearTypeText =
        input_pulls::Linked(*this, 2) ? input_pulls::Boolean(*this, 2, id) : !smooth;
    const Gdiplus::SmoothingMode savedMode = graphics->GetSmoothingMode();
    const Gdiplus::TextRenderingHint savedHint = graphics->GetTextRenderingHint();
    graphics->SetSmoothingMode(smooth ? Gdiplus::SmoothingModeHighQuality : Gdiplus::SmoothingModeNone);
    if (clearTypeText)
        graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    else
        graphics->SetTextRenderingHint(smooth ? Gdiplus::TextRenderingHintAntiAlias
                                              : Gdiplus::TextRenderingHintSystemDefault);
    // The rest of the chain draws inside this call, so the new modes must be set before it and the
    // saved ones restored after it; otherwise they would leak into whatever the caller draws next.
    CInstViewBase::L2R_Draw(id, graphics, zoom, offsetX, offsetY, input, extra);
    graphics->SetSmoothingMode(savedMode);
    graphics->SetTextRenderingHint(savedHint);
}
