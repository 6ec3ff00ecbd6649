/*
 * Turns a text typed by the user, assembler or DSP code, into a code image and shapes the
 * component after it. Text from an edit or an archive goes through RebuildCodeText, CompileText
 * installs the image assembled from the result, and MatchConnectors and BindValueInputs then fit
 * connectors and variables to the image's declarations. A text that fails to assemble only sets
 * the error mark. Output 0 is the String output, so declared output j sits at m_outputs[j + 1],
 * while declared input i sits at m_inputs[i]. R2L_AllocateOffsets has to run before R2L_GetOffset
 * can answer for a stream output.
 */
#include "stream/primitives/CInstStreamCode.h"

#include "catalogue/StringResources.h"
#include "catalogue/types/CInOutSymbol.h"
#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CodeSaveTarget.h"
#include "codegen/asm/image/StoredCodeCarry.h"
#include "codegen/asm/text/AssembleCode.h"
#include "codegen/dsp/TranslateDspCode.h"
#include "engine/sound/DataOffset.h"
#include "engine/protocol/CConnectorIn.h"
#include "engine/protocol/CConnectorOut.h"
#include "engine/modules/CInstCustom.h"
#include "engine/protocol/CMemBlock.h"
#include "engine/protocol/services/EngineServices.h"
#include "engine/protocol/services/EngineLock.h"
#include "base/COptions.h"
#include "components/gui/draw/CodeAreaDrawing.h"
#include "components/gui/draw/ComponentLabel.h"
#include "engine/modules/CodeCommitNotify.h"
#include "engine/modules/ModuleDraw.h"
#include "engine/protocol/CMouseEvent.h"
#include "engine/synth/CodeEditorServices.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/gdiplus/Image.h"
#include "platform/gdiplus/Brush.h"
#include "platform/gdiplus/Graphics.h"
#include "platform/gdiplus/Pen.h"
#include "engine/synth/CEngineRegistry.h"
#include "platform/win/Crt.h"
#include "platform/win/DebugLog.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <string>

namespace {

// The type a generic stream connector takes for an offered stream type; rows are the
// generic types, columns the offered four-lane mono, poly, other mono and plain stream.
struct AdoptionRow {
    int generic;
    int byOffered[4];
};
// The row keeps the element type of the declaration and the column brings the width of the offer:
// ctStreamBoolean offered a poly stream gives ctPolyBoolean. The boolean row has no four-lane
// type, so its column 0 falls back to ctMonoBoolean.
constexpr AdoptionRow kAdoption[] = {
    {ctStream, {ctMono4, ctPoly, ctMono, ctStream}},
    {ctStreamBoolean, {ctMonoBoolean, ctPolyBoolean, ctMonoBoolean, ctStreamBoolean}},
    {ctStreamDouble, {ctMono4Double, ctPolyDouble, ctMonoDouble, ctStreamDouble}},
};

// These are the types kAdoption has a row for. The two lists must agree, since AdoptedType hands
// back a type without a row unchanged.
bool IsGenericStreamDecl(int type)
{
    return type == ctStream || type == ctStreamBoolean || type == ctStreamDouble;
}

int AdoptedType(int declared, int offered)
{
    // The two four-lane types are compared exactly before the kinds are asked, so they get column
    // 0 whatever kinds they also belong to. Declared ctStreamDouble with ctPoly offered takes
    // column 1 and becomes ctPolyDouble.
    int column = (offered == ctMono4 || offered == ctMono4Double) ? 0
                 : ConnectorTypeIs(offered, ctkPoly)              ? 1
                 : ConnectorTypeIs(offered, ctkMono)              ? 2
                                                                  : 3;
    for (const AdoptionRow& row : kAdoption) {
        if (row.generic == declared)
            return row.byOffered[column];
    }
    // A declaration without a row is already specific, so the offer does not change it.
    return declared;
}

constexpr Gdiplus::ARGB kAsmBodyColour = 0xFF006000;
constexpr Gdiplus::ARGB kDspBodyColour = 0xFF000060;
constexpr Gdiplus::ARGB kErrorOutlineColour = 0xFFA01414; // without the texture bitmap
constexpr int kErrorTexture = 6020;

// The outline of a component in error: the error texture at an eighth of the zoom, or
// plain red where the bitmaps are not installed.
void DrawErrorOutline(Gdiplus::Graphics& g, const Gdiplus::RectF& body, float zoom)
{
    // Declared before the pen, so that it is destroyed after the pen that was built from it.
    std::unique_ptr<Gdiplus::TextureBrush> texture;
    std::unique_ptr<Gdiplus::Pen> pen;
    if (Gdiplus::Bitmap* bitmap = GetModuleDrawServices().GetResourceBitmap(kErrorTexture)) {
        texture = std::make_unique<Gdiplus::TextureBrush>(bitmap);
        texture->ScaleTransform(0.125f * zoom, 0.125f * zoom);
        pen = std::make_unique<Gdiplus::Pen>(texture.get(), 0.25f * zoom);
    } else {
        pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(kErrorOutlineColour), 0.25f * zoom);
    }
    g.DrawRectangle(pen.get(), body);
}

// A value input feeds a variable through a CInputVarFeed instead of having a stream address.
// ctTemplate is excluded because it is the placeholder of a connector no declaration has typed
// yet.
bool IsValueInputType(int type)
{
    return type != ctTemplate && !ConnectorTypeIs(type, ctkStream);
}

// The line of a text position: the statement that begins there may be preceded by the
// blanks that end the previous one, so they are skipped first. A line ends at "\r\n",
// "\r" or "\n".
int LineOfPosition(const CString& text, int position)
{
    const char* s = text.GetString();
    int length = text.GetLength();
    position = std::clamp(position, 0, length);
    // The cast matters: isspace is undefined for a negative char, which a character above 127 can
    // be.
    while (position < length && std::isspace(static_cast<unsigned char>(s[position])))
        ++position;
    int line = 0;
    // A "\r" directly before "\n" is passed over, so the pair counts once, at its "\n".
    for (int i = 0; i < position && i < length; ++i) {
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= length || s[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// Skips the blank character alone; a tab or line break stops it. May return s.size(), so callers
// test the bound before they read.
size_t SkipSpaces(const std::string& s, size_t i)
{
    while (i < s.size() && s[i] == ' ')
        ++i;
    return i;
}

// Where a stage directive selecting stage 1 that begins at `at` ends (past its ";" or
// ")"), or npos. The assembler form is "stage 1 ;", the DSP form "stage ( 1 )".
size_t StageOneDirectiveEnd(const std::string& s, size_t at, int kind)
{
    // `at` must be the index of a found "stage". For the assembler text "stage 1 ;" at 0, the "1"
    // is found at 6 and the ";" at 8, and 9 is returned. "stage 12;" gives npos, because after the
    // "1" only blanks may come before the ";".
    size_t i = at + 5; // "stage"
    if (kind == CInstStreamCode::kAsmKind) {
        i = SkipSpaces(s, i);
        if (i >= s.size() || s[i] != '1')
            return std::string::npos;
        i = SkipSpaces(s, i + 1);
        return i < s.size() && s[i] == ';' ? i + 1 : std::string::npos;
    }
    i = SkipSpaces(s, i);
    if (i >= s.size() || s[i] != '(')
        return std::string::npos;
    i = SkipSpaces(s, i + 1);
    if (i >= s.size() || s[i] != '1')
        return std::string::npos;
    i = SkipSpaces(s, i + 1);
    return i < s.size() && s[i] == ')' ? i + 1 : std::string::npos;
}

// Hands the last spare to the caller, or null if there is none. Surplus connectors are put away
// from the end, so taking from the back restores their order: of five inputs cut to three, 4 and
// then 3 are stored, and 3 is the first to return.
template <class Connector>
Connector* TakeSpare(std::vector<Connector*>& spares)
{
    if (spares.empty())
        return nullptr;
    Connector* connector = spares.back();
    spares.pop_back();
    return connector;
}

} // namespace

// A type id other than kDspTypeId makes the assembler kind. Starting from ctStream leaves generic
// declarations at their own type until a linked input offers another.
CInstStreamCode::CInstStreamCode(int typeId, CSynth* synth, CInstCustom* parent, int16_t x,
                                 int16_t y)
    : CInstStreamBase(typeId, synth, parent, x, y),
      m_kind(typeId == kDspTypeId ? kDspKind : kAsmKind),
      m_adoptedType(ctStream)
{
    RegisterForActivation();
    TrackNewInstance();
}

CInstStreamCode::~CInstStreamCode()
{
    SetCodeImage(nullptr); // its variables point at the feeds
    // Spares are no longer in m_inputs or m_outputs, so they are deleted here.
    for (CConnectorIn* input : m_spareInputs)
        delete input;
    for (CConnectorOut* output : m_spareOutputs)
        delete output;
}

// ---- Identity and size ------------------------------------------------------------------

CString CInstStreamCode::GetTypeName()
{
    return LoadStringResource(m_kind == kDspKind ? 20884 : 20883);
}

CString CInstStreamCode::GetTypeDescription()
{
    return LoadStringResource(m_kind == kDspKind ? 20882 : 20881);
}

// Reaches beyond the stored size by the margins that SetSize takes off. At (5, 5) with width 20,
// height 10 and zoom 2 the result is (8, 8, 48, 24).
Gdiplus::RectF* CInstStreamCode::GetBoundingRect(Gdiplus::RectF* out, float zoom)
{
    if (!out)
        return nullptr;
    *out = Gdiplus::RectF((GetX() - 1) * zoom, (GetY() - 1) * zoom, (m_width + 4) * zoom,
                          (m_height + 2) * zoom);
    return out;
}

// Takes the outer size and stores the inner one, so a caller holding a stored width must pass
// width + 4 and height + 2, as the load methods do.
void CInstStreamCode::SetSize(float w, float h)
{
    m_width = std::max(1.0f, w - 4);
    // Each connector row is 2 units high, and inputs start one row lower than outputs, hence the +
    // 1. Three inputs and two outputs need max(2, 4) rows, a height of 8.
    float least = 2.0f * float(std::max(GetOutputCount(), GetInputCount() + 1));
    m_height = std::max(least, h - 2);
    // Outputs sit at the right edge and move with the width; inputs stay at x offset 0.
    for (int k = 0; k < GetOutputCount(); ++k)
        m_outputs[size_t(k)]->SetOffsets(int16_t(m_width + 2), int16_t(2 * k + 1));
}

// Grows only, so a text that declares fewer connectors leaves the height the user gave.
void CInstStreamCode::GrowHeightToConnectors()
{
    m_height = std::max(m_height, 2.0f * float(std::max(GetOutputCount(), GetInputCount() + 1)));
}

float CInstStreamCode::GetFontHeight()
{
    return 2.0f * (GetParent() ? GetParent()->GetZoom() : 1.0f);
}

// ---- The code text and its compilation ------------------------------------------------------

bool CInstStreamCode::IsExporting()
{
    IEngineServices* engine = Engine();
    return engine && engine->IsExporting();
}

// Derives from m_state.text what AssembleText works on: the assembler text, the translation result
// and whether the code carries nothing between samples. Both edit paths call it before
// CompileText; without it the compile would use the previous text.
void CInstStreamCode::RebuildCodeText()
{
    m_translationOk = true;
    m_translationError = -1;
    m_carriesNothing = false;
    // Assembler is taken as it stands, and m_carriesNothing stays false for it.
    if (m_kind == kAsmKind) {
        m_codeText = m_state.text;
        return;
    }
    DspTranslation translation;
    try {
        translation = TranslateDspCode(m_state.text);
    } catch (...) {
        translation = DspTranslation(); // an orderly failure, as for a text that does not translate
    }
    m_codeText = translation.text;
    m_translationOk = translation.ok;
    m_translationError = translation.errorPosition;
    m_carriesNothing = translation.ok && translation.carriesNothing;
}

std::unique_ptr<CCodeImage> CInstStreamCode::AssembleText(int* errorPosition,
                                                         bool* positionInEditorText)
{
    *errorPosition = -1;
    *positionInEditorText = true;
    // A failed translation ends here, and its error position still refers to the text in the
    // editor, so positionInEditorText stays true.
    if (!m_translationOk) {
        *errorPosition = m_translationError;
        return nullptr;
    }
    std::unique_ptr<CCodeImage> image = AssembleCode(m_codeText, kAsmBuildTarget, errorPosition);
    if (image && !image->IsFailed()) {
        image->SetCarriesNothing(m_carriesNothing);
        return image;
    }
    // The DSP kind assembles the translation, whose positions are not the editor's.
    *positionInEditorText = m_kind == kAsmKind;
    return nullptr;
}

// Assembles m_codeText and, on success, replaces the image, under the engine lock throughout so
// that image, connectors and bindings change together. Without a synth nothing happens; OnAttach
// compiles later.
void CInstStreamCode::CompileText()
{
    if (!GetSynth())
        return;
    EngineLockScope lock;
    int position = -1;
    bool inEditorText = true;
    std::unique_ptr<CCodeImage> image = AssembleText(&position, &inEditorText);
    if (!image) {
        // The previous image (if any) and its connectors keep sounding.
        MarkError(position, inEditorText);
        return;
    }
    // The order matters. MatchConnectors reads the declarations of the new image, and
    // BindValueInputs then needs the connector types and names that MatchConnectors has set.
    SetCodeImage(std::move(image));
    m_storedImageLoaded = false;
    m_foreignImageOnly = false;
    ClearErrorMark();
    MatchConnectors(false);
    BindValueInputs();
}

// Marks a compile error. The line is -1 when no place in the editor's text is known, as for an
// assembler error in translated DSP code, whose position would point at an unrelated line.
void CInstStreamCode::MarkError(int position, bool inEditorText)
{
    m_errorLine = inEditorText && position >= 0 ? LineOfPosition(m_state.text, position) : -1;
    m_compileError = true;
    m_displayStale = true;
    SetCodeError();
}

// Drops both sources of error, the compile and the colouring, since a text that assembles settles
// them together.
void CInstStreamCode::ClearErrorMark()
{
    m_errorLine = -1;
    m_compileError = false;
    m_colourError = false;
    m_displayStale = true;
    ClearCodeError();
}

// Colouring reports its error apart from the compile. When a colour error goes away, the mark is
// lifted only if no compile error stands behind it. Returns the line to mark, or -1.
int CInstStreamCode::OnColourPass(int errorLine)
{
    if (errorLine >= 0) {
        m_colourError = true;
        m_errorLine = errorLine;
        SetCodeError();
        return errorLine;
    }
    if (m_colourError) {
        m_colourError = false;
        if (!m_compileError) {
            m_errorLine = -1;
            ClearCodeError();
        }
    }
    return m_compileError ? m_errorLine : -1;
}

// Output 0 carries the text that R2L_GetString answers; a fresh trigger id announces the change to
// what is linked there.
void CInstStreamCode::TriggerStringOutput()
{
    if (GetSynth() && GetOutputCount() > 0)
        m_outputs[0]->L2R_TriggerId(NextTriggerId());
}

// Takes only text and markers and leaves the rest of m_state alone. Without a synth the text is
// still translated, so m_codeText is ready when OnAttach compiles it.
void CInstStreamCode::ApplyEditState(const CMultiLineStateData& state)
{
    m_state.text = state.text;
    m_state.markers = state.markers;
    m_displayStale = true;
    RebuildCodeText();
    if (!GetSynth())
        return;
    CompileText();
    TriggerStringOutput();
}

void CInstStreamCode::OnTextChanged()
{
    // The editing window has written its text, markers and first line into m_state.
    m_displayStale = true;
    // The translation follows the typing even when compiling does not, because the String output
    // of the DSP kind shows m_codeText and not the image.
    RebuildCodeText();
    if (m_kind == kDspKind)
        TriggerStringOutput();
    // With the option off, the image in place goes on running while the text changes.
    const bool compileNow = GetOptions().compileAsYouType;
    if (compileNow)
        CompileText();
    if (IEngineServices* engine = Engine()) {
        TriggerStringOutput();
        if (compileNow)
            engine->NotifyListenersLocked(true, false, true);
    }
}

// Stores the final state and passes the pair on; nothing is compiled here. Without `before`, the
// opened state is copied from m_state after the update, so both states sent are equal.
void CInstStreamCode::OnEditFinished(CMultiLineStateData* before, CMultiLineStateData* after)
{
    // The undoable change that applies the new state is made by the schematic window.
    m_editorOpen = false;
    if (after)
        m_state = *after;
    m_displayStale = true;
    const CMultiLineStateData opened = before ? *before : m_state;
    SendCodeCommit(this, opened, m_state);
}

// ---- The code area ------------------------------------------------------------------------

IMultiLineEditor* CInstStreamCode::DisplayEditor()
{
    // The display editor is made on first use. May return null if none could be created.
    if (!m_display)
        m_display = CreateMultiLineEditor(this);
    // Restoring and colouring happen once per change, not per draw. Code that changes the text,
    // markers or error line outside the editor therefore has to set m_displayStale, or the old
    // picture stays.
    if (m_display && m_displayStale) {
        m_display->RestoreState(m_state);
        m_display->Recolour();
        m_displayStale = false;
    }
    return m_display.get();
}

void CInstStreamCode::Draw(Gdiplus::Graphics* graphics, float x, float y, float zoom, int)
{
    if (!graphics)
        return;
    // Later steps paint over earlier ones: body, error outline, connectors, code, label.
    const Gdiplus::RectF body = CodeBodyRect(x, y, m_width, m_height, zoom);
    DrawCodeBody(*graphics, body, m_kind == kDspKind ? kDspBodyColour : kAsmBodyColour, zoom,
                 [&] { DrawConnectors(graphics, x, y, zoom, 1); });
    if (IsErrorMarked())
        DrawErrorOutline(*graphics, body, zoom);
    DrawConnectors(graphics, x, y, zoom, 0);
    DrawCodeArea(*graphics, DisplayEditor(), CodeAreaRect(x, y, m_width, m_height, zoom), zoom,
                 GetSynth() != nullptr);
    DrawComponentLabel(graphics, GetName(), Gdiplus::PointF(x, y - 1.5f), m_width + 4.0f, zoom);
}

void CInstStreamCode::OnReinsert()
{
    // An editor still recorded as open would make OpenEditor refuse from then on.
    m_editorOpen = false;
    CInstStreamBase::OnReinsert();
}

// Hits only the code body, leaving the unit at each side to the connectors: with width 20, x from
// 1 up to but not including 21. The result points at m_hit, which belongs to this component.
PanelHitInfo* CInstStreamCode::SchematicHitTest(Gdiplus::PointF* point)
{
    if (!point)
        return nullptr;
    const float x = point->X - float(GetX());
    const float y = point->Y - float(GetY());
    // Written as a negated range test, so a NaN coordinate counts as a miss.
    if (!(x >= 1.0f && x < m_width + 1.0f && y >= 0.0f && y < m_height))
        return nullptr;
    m_hit.item = 1;
    return &m_hit;
}

void CInstStreamCode::SchematicMouseEvent(CMouseEvent* event)
{
    if (event && event->kind == mouseLDown)
        OpenEditor(Gdiplus::PointF(event->x, event->y));
}

void CInstStreamCode::OpenEditor(const Gdiplus::PointF& point)
{
    IEngineServices* engine = Engine();
    // The view services need not offer a code editor; the cast then gives null and the click has
    // no effect.
    auto* editors = dynamic_cast<CodeEditorServices*>(&GetSchematicViewServices());
    CInstCustom* module = GetParent();
    if (m_editorOpen || !engine || !engine->GetView() || !editors || !module)
        return;
    // The same rectangle SchematicHitTest accepts, in schematic units and absolute position.
    const Gdiplus::RectF area(float(GetX()) + 1.0f, float(GetY()), m_width, m_height);
    const CodeEditorRequest request = CodeAreaRequest(area, module->GetZoom(), module->GetViewOffset(), point);
    // Keeps the answer of the request, so an opening that was refused can be tried again.
    m_editorOpen = editors->OpenCodeEditor(engine->GetView(), this, request);
}

// ---- Declarations and connectors -----------------------------------------------------------

int CInstStreamCode::DeclaredInputCount() const
{
    // Zero without an image, which keeps the loops over declarations away from DeclaredInput.
    const CCodeImage* image = GetCodeImage();
    return image ? int(image->GetInputs().size()) : 0;
}

int CInstStreamCode::DeclaredOutputCount() const
{
    const CCodeImage* image = GetCodeImage();
    return image ? int(image->GetOutputs().size()) : 0;
}

// Precondition: an image is present and index is below DeclaredInputCount(); neither is checked
// here.
CCodeImage::ConnectorDecl CInstStreamCode::DeclaredInput(int index) const
{
    return GetCodeImage()->GetInputs()[size_t(index)];
}

CCodeImage::ConnectorDecl CInstStreamCode::DeclaredOutput(int index) const
{
    return GetCodeImage()->GetOutputs()[size_t(index)];
}

// Tells whether an output may adopt a stream type. Output 0 is the String output and is refused;
// output 2 is judged by declaration 1.
bool CInstStreamCode::IsOutputType39(int16_t output) const
{
    return output >= 1 && output <= DeclaredOutputCount() &&
           IsGenericStreamDecl(DeclaredOutput(output - 1).type);
}

bool CInstStreamCode::IsOutName(const CString& name)
{
    for (int j = 0; j < DeclaredOutputCount(); ++j) {
        if (DeclaredOutput(j).name == name)
            return true;
    }
    return false;
}

// Counts stream inputs only. A value input's variable needs a slot of its own in
// R2L_AllocateOffsets, while a stream input's variable takes the address of its source.
bool CInstStreamCode::IsInName(const CString& name)
{
    for (int i = 0; i < DeclaredInputCount(); ++i) {
        CCodeImage::ConnectorDecl decl = DeclaredInput(i);
        if (decl.name == name && ConnectorTypeIs(decl.type, ctkStream))
            return true;
    }
    return false;
}

// Fits the outputs after the String output to the declarations. The result tells only whether the
// number of outputs changed; new names or types alone give false. keepSurplus leaves undeclared
// outputs in place.
bool CInstStreamCode::MatchOutputs(bool keepSurplus)
{
    bool changed = false;
    const int declared = DeclaredOutputCount();
    // With the String output and one other present and three declared, this adds outputs 2 and 3.
    // A spare keeps its old index, offsets and type, so all three are set again.
    while (GetOutputCount() - 1 < declared) {
        const int k = GetOutputCount();
        CConnectorOut* output = TakeSpare(m_spareOutputs);
        if (!output)
            output = new CConnectorOut(this, k, 0, 0);
        output->SetIndex(k);
        output->SetOffsets(int16_t(m_width + 2), int16_t(2 * k + 1));
        output->SetType(DeclaredOutput(k - 1).type);
        m_outputs.push_back(output);
        changed = true;
    }
    // Only unlinked connectors leave, from the end: a linked one keeps those before it.
    while (!keepSurplus && GetOutputCount() - 1 > declared && m_outputs.back()->GetLinkCount() == 0) {
        // Put aside, not deleted, so that the same object can return when the text declares it
        // again. The loop stops with at least one output left, so the String output stays.
        m_spareOutputs.push_back(m_outputs.back());
        m_outputs.pop_back();
        changed = true;
    }
    for (int j = 0; j < declared && j + 1 < GetOutputCount(); ++j) {
        CConnectorOut* output = m_outputs[size_t(j + 1)];
        CCodeImage::ConnectorDecl decl = DeclaredOutput(j);
        output->SetType(decl.type);
        output->SetIndex(j + 1);
        output->SetName(decl.name);
    }
    return changed;
}

// Works as MatchOutputs does, but without the shift by one, and with the first input one row
// lower, at y offset 3.
bool CInstStreamCode::MatchInputs(bool keepSurplus)
{
    bool changed = false;
    const int declared = DeclaredInputCount();
    while (GetInputCount() < declared) {
        const int i = GetInputCount();
        CConnectorIn* input = TakeSpare(m_spareInputs);
        if (!input)
            input = new CConnectorIn(this, i, 0, 0);
        input->SetIndex(i);
        input->SetOffsets(0, int16_t(2 * i + 3));
        input->SetType(DeclaredInput(i).type);
        m_inputs.push_back(input);
        changed = true;
    }
    while (!keepSurplus && GetInputCount() > declared && m_inputs.back()->GetLinkCount() == 0) {
        m_spareInputs.push_back(m_inputs.back());
        m_inputs.pop_back();
        changed = true;
    }
    for (int i = 0; i < declared && i < GetInputCount(); ++i) {
        CConnectorIn* input = m_inputs[size_t(i)];
        CCodeImage::ConnectorDecl decl = DeclaredInput(i);
        input->SetType(decl.type);
        input->SetIndex(i);
        input->SetName(decl.name);
        // A fresh id for each input, so that a source feeding several of them does not drop the
        // later announcements as repeats, as R2L_SetInOutType does here.
        input->R2L_SetInOutType(NextTriggerId(), decl.type);
    }
    return changed;
}

void CInstStreamCode::MatchConnectors(bool keepSurplus)
{
    if (!GetCodeImage())
        return;
    const bool outputsChanged = MatchOutputs(keepSurplus);
    const bool inputsChanged = MatchInputs(keepSurplus);
    // The two matches have just reset generic connectors to their declared types, so the adopted
    // type is applied again; without this a recompile would lose it.
    AdoptStreamType(NextTriggerId(), m_adoptedType);
    if (outputsChanged || inputsChanged)
        GrowHeightToConnectors();
}

// Gives generic connectors the adopted form and remembers the type for the next MatchConnectors.
// Connectors declared with a specific type are passed over.
void CInstStreamCode::AdoptStreamType(CallId id, int type)
{
    m_adoptedType = type;
    for (int j = 0; j < DeclaredOutputCount() && j + 1 < GetOutputCount(); ++j) {
        int declared = DeclaredOutput(j).type;
        if (IsGenericStreamDecl(declared))
            m_outputs[size_t(j + 1)]->SetType(AdoptedType(declared, type));
    }
    for (int i = 0; i < DeclaredInputCount() && i < GetInputCount(); ++i) {
        int declared = DeclaredInput(i).type;
        if (!IsGenericStreamDecl(declared))
            continue;
        int adopted = AdoptedType(declared, type);
        m_inputs[size_t(i)]->SetType(adopted);
        // Passed on under the caller's id, so that a chain leading back here is stopped by the id
        // check in R2L_SetInOutType.
        m_inputs[size_t(i)]->R2L_SetInOutType(id, adopted);
    }
}

void CInstStreamCode::R2L_SetInOutType(CallId id, int type, int16_t output)
{
    if (id == m_typeAdoptionId || !ConnectorTypeIs(type, ctkStream) || !IsOutputType39(output))
        return;
    // Stored before the type is passed on, because that call may come back to this component under
    // the same id.
    m_typeAdoptionId = id;
    AdoptStreamType(id, type);
}

void CInstStreamCode::AnnounceInputType(int input)
{
    CConnectorIn* connector = m_inputs[size_t(input)];
    connector->R2L_SetInOutType(NextTriggerId(), connector->GetType());
}

bool CInstStreamCode::IsDeclaredPolyOrMonoInput(int input) const
{
    return input >= 0 && input < DeclaredInputCount() && input < GetInputCount() &&
           ConnectorTypeIs(DeclaredInput(input).type, ctkPolyOrMono);
}

void CInstStreamCode::L2R_ReLinkAll(CallId id, int16_t input)
{
    // A declared poly or mono input answers a relink by announcing its type again, once per call
    // id, and the call goes no further.
    if (IsDeclaredPolyOrMonoInput(input)) {
        if (CheckNewCallId(id, &m_typeAdoptionId))
            AnnounceInputType(input);
        return;
    }
    // The variables are refreshed before the base class handles the relink.
    UpdateBoundVariables(id, input);
    CInst::L2R_ReLinkAll(id, input);
}

void CInstStreamCode::UpdateOutputProperties(int16_t output)
{
    if (IsOutputType39(output)) {
        CallId id = NextTriggerId();
        // Forgets the adopted type and then relinks the generic outputs, so that inputs linked now
        // can offer theirs. The id is not stored in m_typeAdoptionId, so an offer coming back
        // under it is still accepted.
        AdoptStreamType(id, ctStream);
        for (int j = 0; j < DeclaredOutputCount() && j + 1 < GetOutputCount(); ++j) {
            if (IsGenericStreamDecl(DeclaredOutput(j).type))
                m_outputs[size_t(j + 1)]->L2R_ReLinkAll(id);
        }
    }
    MatchConnectors(false);
}

void CInstStreamCode::UpdateInputProperties(int16_t input)
{
    // Brings a linked spare back into use. With two inputs, three spares and input 3, beyond is 1
    // and at is 1, so two spares return as inputs 2 and 3. The one in between must come too,
    // because input indices have no gaps.
    const int beyond = input - GetInputCount();
    if (beyond >= 0 && size_t(beyond) < m_spareInputs.size()) {
        // Spares are reused from the back: the one that would become `input`.
        const size_t at = m_spareInputs.size() - 1 - size_t(beyond);
        if (m_spareInputs[at]->GetLinkCount() > 0) {
            while (m_spareInputs.size() > at) {
                CConnectorIn* spare = TakeSpare(m_spareInputs);
                const int i = GetInputCount();
                spare->SetIndex(i);
                spare->SetOffsets(0, int16_t(2 * i + 3));
                // A placeholder type; MatchConnectors below sets the declared one where the text
                // declares this input.
                spare->SetType(ctTemplate);
                m_inputs.push_back(spare);
            }
        }
    }
    MatchConnectors(false);
}

void CInstStreamCode::OnAttach()
{
    // One call id for all: each declared poly or mono input announces its type once.
    const CallId id = NextTriggerId();
    bool announced = false;
    for (int i = 0; i < GetInputCount(); ++i) {
        if (!IsDeclaredPolyOrMonoInput(i))
            continue;
        if (!announced)
            m_typeAdoptionId = id;
        announced = true;
        AnnounceInputType(i);
    }
    // Both flags mean there is no text to compile. Compiling the empty text would replace the
    // stored image, or clear the mark that the code is for another processor.
    if (m_storedImageLoaded || m_foreignImageOnly)
        return;
    CompileText();
    TriggerStringOutput();
}

// ---- Value inputs ------------------------------------------------------------------------

void CInstStreamCode::BindValueInputs()
{
    CCodeImage* image = GetCodeImage();
    if (!image)
        return;
    // Variables hold plain pointers to the feeds, so they are unbound before m_feeds is cleared.
    for (int v = 0; v < image->GetVariableCount(); ++v) {
        if (CVar* var = image->GetVariable(v))
            var->BindConnector(nullptr);
    }
    m_feeds.clear();
    for (CConnectorIn* input : m_inputs) {
        if (!IsValueInputType(input->GetType()))
            continue;
        // Held by unique_ptr, so a feed's address stays valid for the variables when the vector
        // grows.
        m_feeds.push_back(std::make_unique<CInputVarFeed>(this, input));
        const CString label = input->GetLabel();
        for (int v = 0; v < image->GetVariableCount(); ++v) {
            CVar* var = image->GetVariable(v);
            if (var && var->GetName() == label)
                var->BindConnector(m_feeds.back().get());
        }
    }
}

// Finds the variables by the input's label, the same match BindValueInputs makes, and has them
// read their connector. Stream and placeholder inputs are ignored.
void CInstStreamCode::UpdateBoundVariables(CallId id, int input)
{
    CCodeImage* image = GetCodeImage();
    if (!image || input < 0 || input >= GetInputCount() ||
        !IsValueInputType(m_inputs[size_t(input)]->GetType()))
        return;
    const CString label = m_inputs[size_t(input)]->GetLabel();
    for (int v = 0; v < image->GetVariableCount(); ++v) {
        CVar* var = image->GetVariable(v);
        if (var && var->GetName() == label)
            var->UpdateFromConnector(id);
    }
}

void CInstStreamCode::L2R_TriggerId(CallId id, int16_t input)
{
    UpdateBoundVariables(id, input);
}

// ---- Offsets and the String output -----------------------------------------------------------

void CInstStreamCode::R2L_AllocateOffsets(CallId id, int* nextOffset, int16_t)
{
    // Runs once per call id, so a component reached through several links lays out its data one
    // time only.
    if (!nextOffset || !CheckNewCallId(id, &m_offsetsId))
        return;
    m_outOffsets.clear();
    CCodeImage* image = GetCodeImage();
    if (image) {
        for (const CCodeImage::ConnectorDecl& decl : image->GetOutputs()) {
            image->SetVariableAddress(decl.name, *nextOffset);
            // Entry k - 1 belongs to output k; R2L_GetOffset relies on this order.
            m_outOffsets.push_back(*nextOffset);
            AdvanceOffset(nextOffset, ConnectorDataSize(decl.type));
        }
    }
    // Outputs no declaration covers (all of them until a text compiles, and linked ones
    // a text no longer declares) are silent: each reads a slot of its own that no code
    // writes, wide enough for a double stream.
    for (int k = int(m_outOffsets.size()) + 1; k < GetOutputCount(); ++k) {
        m_outOffsets.push_back(*nextOffset);
        AdvanceOffset(nextOffset, 32);
    }
    // The sources lay out their outputs first, because the last loop asks them for those offsets.
    for (CConnectorIn* input : m_inputs)
        input->R2L_AllocateOffsets(id, nextOffset);
    if (!image)
        return;
    // Value inputs and inner variables get their own slots; names of stream inputs and outputs are
    // left out because their addresses are set elsewhere in this method.
    for (int v = 0; v < image->GetVariableCount(); ++v) {
        CVar* var = image->GetVariable(v);
        if (!var || IsInName(var->GetName()) || IsOutName(var->GetName()))
            continue;
        image->SetVariableAddress(var->GetName(), *nextOffset);
        AdvanceOffset(nextOffset, var->SizeInBytes());
    }
    // A stream input's variable takes the offset its connector reports, so the code reads the
    // source's slot directly, without a copy.
    for (int i = 0; i < DeclaredInputCount() && i < GetInputCount(); ++i) {
        CCodeImage::ConnectorDecl decl = DeclaredInput(i);
        if (IsInName(decl.name))
            image->SetVariableAddress(decl.name, m_inputs[size_t(i)]->R2L_GetOffset(id));
    }
}

// Answers 0 for the String output and for an output that has no offset yet.
int CInstStreamCode::R2L_GetOffset(CallId, int16_t output)
{
    if (output < 1 || size_t(output) > m_outOffsets.size())
        return 0;
    return m_outOffsets[size_t(output - 1)];
}

// The DSP kind shows its translation, which is there even if it does not assemble. The assembler
// kind shows a dump of the image, empty as long as there is none.
CString CInstStreamCode::R2L_GetString(CallId, int16_t output)
{
    if (output != 0)
        return CString();
    if (m_kind == kDspKind)
        return m_codeText;
    const CCodeImage* image = GetCodeImage();
    return image ? image->Dump() : CString();
}

// ---- Persistence -------------------------------------------------------------------------------

bool CInstStreamCode::UpgradeStageNumbering(CString& text, int kind)
{
    // Rewrites directives that select stage 1 to stage 2: "stage 1 ;" becomes "stage2;", and in
    // DSP code "stage ( 1 )" becomes "stage(2)". The text is left untouched when none is found.
    const std::string in = text.GetString();
    std::string out;
    bool replaced = false;
    size_t i = 0;
    while (i < in.size()) {
        size_t at = in.find("stage", i);
        if (at == std::string::npos)
            break;
        size_t end = StageOneDirectiveEnd(in, at, kind);
        if (end == std::string::npos) {
            // Another use of the word is copied through its five letters, and the search goes on
            // behind it.
            out.append(in, i, at + 5 - i);
            i = at + 5;
            continue;
        }
        out.append(in, i, at - i);
        out += kind == kAsmKind ? "stage2;" : "stage(2)";
        i = end;
        replaced = true;
    }
    if (!replaced)
        return false;
    // Copies what follows the last directive.
    out.append(in, i, std::string::npos);
    text = out.c_str();
    return true;
}

void CInstStreamCode::UpgradeText(CString& text, int kind, int16_t fileVersion, bool* renamed)
{
    // A text of version 100 gets both changes, one of version 120 only the compatibility line, one
    // of 139 or later neither. The line is put in front last, so the renumbering does not search
    // it. `renamed` may be null and reports the renumbering alone.
    bool replaced = false;
    if (fileVersion <= 112)
        replaced = UpgradeStageNumbering(text, kind);
    if (renamed)
        *renamed = replaced;
    if (fileVersion < 139)
        text = CString(kCompatibilityLine) + text;
}

void CInstStreamCode::CreateLoadedConnectors(int inputs, int outputs)
{
    // Makes the connectors the record counts before declarations are known, as untyped
    // placeholders. `outputs` leaves out the String output, hence the + 1. SetSize must follow,
    // since the x offsets here use the width from before the load.
    while (GetInputCount() < inputs) {
        const int i = GetInputCount();
        CConnectorIn* input = new CConnectorIn(this, i, 0, int16_t(2 * i + 3));
        input->SetType(ctTemplate);
        m_inputs.push_back(input);
    }
    while (GetOutputCount() < outputs + 1) {
        const int k = GetOutputCount();
        CConnectorOut* output = new CConnectorOut(this, k, int16_t(m_width + 2), int16_t(2 * k + 1));
        output->SetType(ctTemplate);
        m_outputs.push_back(output);
    }
}

namespace {

std::map<int32_t, int32_t> ReadMarkerPairs(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    // A negative or oversized count is refused before the loop. A pair takes 8 bytes, two 4-byte
    // integers; if a line occurs twice, the later value stays.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), 8);
    std::map<int32_t, int32_t> markers;
    for (INT n = 0; n < count; ++n) {
        INT line = 0, value = 0;
        ar >> line >> value;
        markers[line] = value;
    }
    return markers;
}

// The older form stores one value per line, with the position as the line number. Zero means no
// marker, so the values 0, 0, 3 become the single entry 2 to 3.
std::map<int32_t, int32_t> ReadMarkerValues(CArchive& ar)
{
    INT count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex);
    ar.CheckCountFits(ULONGLONG(count), 4);
    std::map<int32_t, int32_t> markers;
    for (INT n = 0; n < count; ++n) {
        INT value = 0;
        ar >> value;
        if (value != 0)
            markers[n] = value;
    }
    return markers;
}

// The image is read in full and dropped, which moves the archive to the field behind it.
void SkipImageRecord(CArchive& ar, int16_t fileVersion)
{
    BYTE present = 0;
    ar >> present;
    if (present) {
        CCodeImage discarded;
        discarded.Load(ar, fileVersion);
    }
}

} // namespace

void CInstStreamCode::LoadBin(CArchive& ar, int16_t fileVersion)
{
    // The old image and its flags go first, because LoadCurrentForm takes a stored image only
    // while none is set.
    SetCodeImage(nullptr);
    m_storedImageLoaded = false;
    m_foreignImageOnly = false;
    if (fileVersion >= 154)
        LoadCurrentForm(ar, fileVersion);
    else
        LoadOldForm(ar, fileVersion);
    // During an export neither the source nor its translation is kept. Otherwise the text is only
    // translated here; OnAttach compiles it.
    if (IsExporting()) {
        m_state.text = CString();
        m_codeText = CString();
    } else {
        RebuildCodeText();
    }
    // The stored image runs in place of the (empty) text: its own answer holds.
    if (m_storedImageLoaded)
        m_carriesNothing = GetCodeImage()->CarriesNothing();
    // A stored image installed above needs feeds for its variables; without an image the call does
    // nothing.
    BindValueInputs();
}

// Reads the fields in the order SaveBin writes them. The stored width is the inner one, so 20 is
// passed to SetSize as 24 and comes out as 20 again.
void CInstStreamCode::LoadCurrentForm(CArchive& ar, int16_t fileVersion)
{
    float width = 0, height = 0;
    BYTE inputs = 0, outputs = 0;
    ar >> width >> height >> inputs >> outputs;
    CreateLoadedConnectors(inputs, outputs);
    SetSize(width + 4, height + 2);
    ar >> m_state.text;
    m_state.markers = ReadMarkerPairs(ar);
    BYTE images = 0;
    ar >> images;
    bool otherProcessor = false;
    for (BYTE n = 0; n < images; ++n) {
        auto image = std::make_unique<CCodeImage>();
        image->Load(ar, fileVersion);
        otherProcessor = otherProcessor || image->GetTargetMask() != kAsmBuildTarget;
        // A text present is always compiled from; the stored image runs only in its
        // place (an exported schematic), built for this target by this version, and
        // with every patch record inside its sections.
        const bool usable = m_state.text.IsEmpty() && image->GetTargetMask() == kAsmBuildTarget &&
                            fileVersion >= kCodeImageFileVersion && !image->IsFailed();
        // The record has been read in any case, so the archive stands at the next one. The first
        // usable image is kept.
        if (!usable || GetCodeImage())
            continue;
        // No text is left to tell whether the code carries anything from one sample to
        // the next: the machine code shows it, or the code runs one sample a pass.
        // Assembler written by a user is never taken as carrying nothing.
        const bool carriesNothing = m_kind != kAsmKind && StoredCodeCarriesNothing(*image);
        image->SetCarriesNothing(carriesNothing);
        SetCodeImage(std::move(image));
        m_storedImageLoaded = true;
        // Surplus connectors are kept, so that one the record counts does not leave because no
        // link is on it.
        MatchConnectors(true);
    }
    // A product's schematic written for the other processor: nothing here can run it, and
    // the empty text is not compiled in its place; the component stays silent and marked.
    if (m_state.text.IsEmpty() && !GetCodeImage() && otherProcessor) {
        OutputDebugStringA("ASM Code Error: the stored code was built for another processor\n");
        m_foreignImageOnly = true;
        MarkError(-1, false);
    }
}

void CInstStreamCode::LoadOldForm(CArchive& ar, int16_t fileVersion)
{
    // Images of the old form are read past and not used; the code comes from the text.
    SkipImageRecord(ar, fileVersion);
    if (!IsExporting())
        ar >> m_state.text;
    bool renamed = false;
    UpgradeText(m_state.text, m_kind, fileVersion, &renamed);
    float width = 0, height = 0;
    BYTE inputs = 0, outputs = 0;
    ar >> width >> height >> inputs >> outputs;
    CString discarded;
    ar >> discarded;
    BYTE skipped = 0;
    ar >> skipped;
    if (fileVersion >= 86)
        SkipImageRecord(ar, fileVersion);
    // Versions from 153 store line and value pairs, 144 to 152 one value per line, and earlier
    // ones no markers, so any left from before are cleared.
    if (fileVersion >= 153)
        m_state.markers = ReadMarkerPairs(ar);
    else if (fileVersion >= 144)
        m_state.markers = ReadMarkerValues(ar);
    else
        m_state.markers.clear();
    CreateLoadedConnectors(inputs, outputs);
    SetSize(width + 4, height + 2);
}

void CInstStreamCode::SaveBin(CArchive& ar)
{
    // Must stay in step with LoadCurrentForm. Counts are limited to what a byte holds, and the
    // String output is not counted: three outputs are stored as 2.
    ar << m_width << m_height;
    ar << BYTE(std::min(GetInputCount(), 255)) << BYTE(std::clamp(GetOutputCount() - 1, 0, 255));
    // The empty text of an export is what lets LoadCurrentForm accept the stored image.
    ar << (IsExporting() ? CString() : m_state.text);
    ar << INT(m_state.markers.size());
    for (const auto& [line, value] : m_state.markers)
        ar << INT(line) << INT(value);
    const CCodeImage* image = GetCodeImage();
    std::unique_ptr<CCodeImage> other;
    const int target = GetCodeSaveTarget();
    // Only the saved copy is assembled for the other target; the component keeps its own image.
    if (image && image->GetTargetMask() != target) {
        // A product for the other processor: its image is the text assembled for that one;
        // without a text there is none to store.
        other = m_codeText.IsEmpty() ? nullptr : AssembleCode(m_codeText, target);
        if (other && !other->IsFailed())
            other->SetCarriesNothing(m_carriesNothing);
        else
            other = nullptr;
        // `other` owns the image until the end of the method, so the pointer is valid for Save.
        // Null if assembling failed, and the count written below is then 0.
        image = other.get();
    }
    ar << BYTE(image ? 1 : 0);
    if (image)
        image->Save(ar);
}
