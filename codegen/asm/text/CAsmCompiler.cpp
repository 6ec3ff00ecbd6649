#include "codegen/asm/text/CAsmCompiler.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/text/AsmEncodeInstruction.h"
#include "codegen/asm/text/AsmLiterals.h"
#include "codegen/asm/text/AsmRegisters.h"
#include "codegen/asm/text/CAsmEncoder.h"
#include "codegen/asm/image/CVarArray.h"
#include "codegen/asm/image/CVarMemRef.h"
#include "codegen/asm/image/CVarScalar.h"
#include "platform/win/Crt.h"

#include <memory>
#include <string_view>

namespace {

// Into the string's own room: no string is made for each name an operand holds.
void SetText(CString& text, const char* first, const char* last)
{
    text.SetString(first, int(last - first));
}

// A literal's text in the grammar's sense, read in place: it always ends where a
// character that is no digit of its kind follows, so that the conversions stop there.
bool IsHexLiteral(std::string_view text)
{
    return text.size() >= 3 && text[1] == 'x';
}

// The variable a connector declaration makes, and where its record goes.
enum class ConnectorVar { Float, Double, FloatArray, IntArray, MemRef, MemArrayRef };

struct ConnectorKind {
    std::string_view keyword;
    bool output;
    ConnectorVar var;
    int type;
};

const ConnectorKind kConnectorKinds[] = {
    {"streamin", false, ConnectorVar::Float, ctStream},
    {"monoin", false, ConnectorVar::Float, ctMono},
    {"polyin", false, ConnectorVar::Float, ctPoly},
    {"polyintin", false, ConnectorVar::Float, ctPoly},
    {"streamdoublein", false, ConnectorVar::Double, ctStreamDouble},
    {"polydoublein", false, ConnectorVar::Double, ctPolyDouble},
    {"monodoublein", false, ConnectorVar::Double, ctMonoDouble},
    {"polyboolin", false, ConnectorVar::Float, ctPolyBoolean},
    {"streamboolin", false, ConnectorVar::Float, ctStreamBoolean},
    {"floatarrayin", false, ConnectorVar::FloatArray, ctFloatArray},
    {"intarrayin", false, ConnectorVar::IntArray, ctIntArray},
    {"memin", false, ConnectorVar::FloatArray, ctMem},
    {"memrefin", false, ConnectorVar::MemRef, ctMem},
    {"memarrayrefin", false, ConnectorVar::MemArrayRef, ctMemArray},
    {"streamout", true, ConnectorVar::Float, ctStream},
    {"monoout", true, ConnectorVar::Float, ctMono},
    {"polyout", true, ConnectorVar::Float, ctPoly},
    {"polyintout", true, ConnectorVar::Float, ctPoly},
    {"streamdoubleout", true, ConnectorVar::Double, ctStreamDouble},
    {"polydoubleout", true, ConnectorVar::Double, ctPolyDouble},
    {"monodoubleout", true, ConnectorVar::Double, ctMonoDouble},
    {"polyboolout", true, ConnectorVar::Float, ctPolyBoolean},
    {"streamboolout", true, ConnectorVar::Float, ctStreamBoolean},
};

const ConnectorKind* FindConnectorKind(const CString& keyword)
{
    const std::string_view word(keyword.GetString(), size_t(keyword.GetLength()));
    for (const ConnectorKind& kind : kConnectorKinds) {
        if (word == kind.keyword)
            return &kind;
    }
    return nullptr;
}

int32_t ParseBool(const CString& text)
{
    return ParseIntLiteral(text) != 0 ? -1 : 0;
}

// The four lanes' values of a declaration; a lane written as the one before it (as all
// four are where one value or none is given) takes that lane's value unconverted.
template <class T, class Parse> std::array<T, 4> ParseLanes(const CString (&lanes)[4], Parse parse)
{
    std::array<T, 4> values{};
    for (size_t lane = 0; lane < 4; ++lane)
        values[lane] = lane > 0 && lanes[lane] == lanes[lane - 1] ? values[lane - 1] : parse(lanes[lane]);
    return values;
}

// List values, mode and random range of an array from the declaration's texts: "rand"
// with two bounds takes them in order, with one bound x the range 0..x; an array
// without "rand" has the range 0..1.
template <class Array, class Parse>
void DefineArray(Array& array, const CAsmDeclaration& decl, Parse parse)
{
    using T = typename Array::Value;
    array.SetInitMode(decl.mode);
    for (int lane = 0; lane < 4; ++lane)
        array.SetListValue(lane, parse(decl.lanes[lane]));
    if (!decl.randomMax.IsEmpty())
        array.SetRandomRange(parse(decl.randomMin), parse(decl.randomMax));
    else if (!decl.randomMin.IsEmpty())
        array.SetRandomRange(T(0), parse(decl.randomMin));
    else
        array.SetRandomRange(T(0), T(1));
}

} // namespace

// --- Driver ---------------------------------------------------------------------------

void CAsmCompiler::Begin(CCodeImage* image)
{
    m_image = image;
    SetImageTarget(image->GetTargetMask());
    m_ops.Reset();
    m_ops.byteMark = false;
    m_stage = 2;
    ClearLabelDefinitions();
    m_labelUses.clear();
    m_reloads.Forget();
    m_edges.Begin(*image);
    m_variablesByNumber.clear();
    m_known = KnownVariable();
}

void CAsmCompiler::End()
{
    if (m_image) {
        if (!m_registerReuse)
            m_edges.Abandon();
        m_edges.MarkEnd(m_reloads, *m_image, m_image->GetSection());
        m_edges.End(*m_image);
    }
    m_image = nullptr;
    ClearLabelDefinitions();
    m_labelUses.clear();
    m_reloads.Forget();
    m_ops.Reset();
    m_variablesByNumber.clear();
    m_known = KnownVariable();
}

void CAsmCompiler::ResetParseState()
{
    Base::ResetParseState();
    m_variablesByNumber.clear();
    m_known = KnownVariable();
}

void CAsmCompiler::SetSink(IAsmInstructionSink* sink)
{
    m_sink = sink;
    m_sinkIsEncoder = sink == &GetAsmEncoder();
}

void CAsmCompiler::EnterText(const char* text, size_t length)
{
    if (m_textDepth++ == 0) {
        m_outerText = text;
        // The code of the whole text mostly goes into the section the text starts in.
        if (m_image)
            m_image->ReserveCodeForText(length);
    }
}

void CAsmCompiler::LeaveText()
{
    if (--m_textDepth == 0)
        m_outerText = nullptr;
}

void CAsmCompiler::ClearLabelDefinitions()
{
    // A clear goes through the whole room of a table: most sections define no label.
    for (AsmNameIndex<int>& definitions : m_labelDefinitions) {
        if (definitions.Size() != 0)
            definitions.Clear();
    }
}

bool CAsmCompiler::ResolveLabels(AsmLabel& missing)
{
    for (const AsmLabel& use : m_labelUses) {
        const int* found = m_labelDefinitions[size_t(use.section)].Find(
            std::string_view(use.name.GetString(), size_t(use.name.GetLength())));
        if (!found) {
            missing = use;
            return false;
        }
        // rel32 of a jump whose instruction ends right after the placeholder.
        m_image->WriteDword(use.section, use.offset, uint32_t(*found) - uint32_t(use.offset) - 4u);
    }
    return true;
}

void CAsmCompiler::AddLabelUse()
{
    const int section = m_image->GetSection();
    const CAsmOperandState& ops = Operands();
    m_labelUses.push_back(
        AsmLabel{ops.labelName, m_image->GetSectionSize(section), section, ops.labelTextOffset});
    m_image->EmitDword(0);
}

// --- Program structure ----------------------------------------------------------------

void CAsmCompiler::OnStageNumber(char digit)
{
    m_stage = digit - '0';
}

void CAsmCompiler::OnStage(Iter, Iter)
{
    const int left = m_image->GetSection();
    m_edges.MarkEnd(m_reloads, *m_image, left);
    m_edges.EndLeadingLoads(left);
    m_image->SetSection(AsmStageSection(m_stage));
    // The code that follows continues whatever the new section held before.
    m_reloads.Forget();
}

void CAsmCompiler::OnLabelName(Iter first, Iter last)
{
    SetText(m_labelName, first, last);
}

void CAsmCompiler::OnLabelDefinition(Iter, Iter)
{
    // Code may jump here with other values in the registers.
    m_reloads.Forget();
    const int section = m_image->GetSection();
    m_edges.EndLeadingLoads(section);
    // A second definition in the same section changes nothing.
    m_labelDefinitions[size_t(section)].Insert(
        std::string_view(m_labelName.GetString(), size_t(m_labelName.GetLength())),
        m_image->GetSectionSize(section));
}

void CAsmCompiler::OnInstruction(const AsmInstruction& row, Iter, Iter)
{
    if (!m_sink)
        return;
    const CAsmOperandState* ops = m_registerReuse ? m_reloads.Apply(row, m_ops) : &m_ops;
    // The current section's bytes in line: this runs for every instruction.
    const CCodeBytes& code = m_image->CurrentSectionBytes();
    const int start = int(code.size());
    Encode(row, ops);
    m_edges.OnInstruction(m_reloads, *m_image, row, ops, m_image->GetSection(), start, int(code.size()));
}

void CAsmCompiler::Encode(const AsmInstruction& row, const CAsmOperandState* ops)
{
    if (!ops)
        return;
    if (ops != &m_ops) {
        EncodeRewritten(row, *ops);
        return;
    }
    if (m_sinkIsEncoder)
        EncodeAsmInstructionInLine(*this, row, m_ops);
    else
        m_sink->OnInstruction(*this, row);
}

void CAsmCompiler::EncodeRewritten(const AsmInstruction& row, const CAsmOperandState& ops)
{
    // The encoders read the operands from Operands(): pointed there for this instruction
    // only, also when encoding throws.
    struct EncodingScope {
        const CAsmOperandState*& encoding;
        ~EncodingScope() { encoding = nullptr; }
    } scope{m_encoding};
    m_encoding = &ops;
    if (m_sinkIsEncoder)
        EncodeAsmInstruction(*this, row, ops);
    else
        m_sink->OnInstruction(*this, row);
}

// --- Operands -------------------------------------------------------------------------

void CAsmCompiler::OnStackIndex(char digit)
{
    m_ops.stackIndex = BYTE(digit - '0');
}

void CAsmCompiler::OnImmediate(Iter first, Iter last)
{
    const std::string_view text = View(first, last);
    // As in declarations: "true" is all bits set, "false" 0.
    if (text == "true")
        m_ops.immediate = -1;
    else if (text == "false")
        m_ops.immediate = 0;
    else if (IsHexLiteral(text))
        m_ops.immediate = int64_t(ScanCHex(first + 2, 64));
    else
        m_ops.immediate = ScanCDecimal64(first);
}

void CAsmCompiler::OnImmediateConstant(Iter first, Iter last)
{
    SetText(m_ops.immediateName, first, last);
}

void CAsmCompiler::OnLabelReference(Iter first, Iter last)
{
    SetText(m_ops.labelName, first, last);
    m_ops.labelTextOffset = m_textDepth == 1 && m_outerText ? int(first - m_outerText) : -1;
}

// What ReadDecimal32 leaves to atol.
int32_t CAsmCompiler::ReadLongDecimal32(const char* text)
{
    return crt::atol(text);
}

CVar* CAsmCompiler::ResolveVariable(int number, Iter first, Iter last)
{
    // The first use of the name, or a predefined name, which becomes a variable of the
    // image only at its first use.
    CVar* var = m_image->FindVariableNamed(View(first, last));
    if (var) {
        if (size_t(number) >= m_variablesByNumber.size())
            m_variablesByNumber.resize(size_t(number) + 1, nullptr);
        m_variablesByNumber[size_t(number)] = var;
    }
    return var;
}

void CAsmCompiler::OnUnknownName(Iter, Iter)
{
    // The encoder looks the name up (and may create a variable of it).
    m_known = KnownVariable();
}

void CAsmCompiler::OnScale(Iter first, Iter last)
{
    m_ops.operand.scale = IsHexLiteral(View(first, last)) ? first[2] : first[0];
}

void CAsmCompiler::OnByteDisplacement(Iter, Iter)
{
    m_ops.byteMark = true;
}

void CAsmCompiler::OnTableName(Iter first, Iter last)
{
    SetText(m_ops.operand.tableName, first, last);
}

// --- Declarations ---------------------------------------------------------------------

void CAsmCompiler::OnConnectorKind(Iter first, Iter last)
{
    SetText(m_decl.keyword, first, last);
}

void CAsmCompiler::OnTypeKeyword(Iter first, Iter last)
{
    SetText(m_decl.keyword, first, last);
}

void CAsmCompiler::OnDeclaredName(Iter first, Iter last)
{
    m_decl.Reset(first, last);
}

void CAsmCompiler::OnArraySize(Iter first, Iter last)
{
    SetText(m_decl.size, first, last);
}

void CAsmCompiler::OnInitialValue(Iter first, Iter last)
{
    m_decl.mode = 1;
    SetText(m_decl.lanes[0], first, last);
    for (size_t lane = 1; lane < 4; ++lane)
        m_decl.lanes[lane] = m_decl.lanes[0];
}

void CAsmCompiler::SetLane(int lane, Iter first, Iter last)
{
    m_decl.mode = 1;
    SetText(m_decl.lanes[lane], first, last);
}

void CAsmCompiler::OnRandomMin(Iter first, Iter last)
{
    SetText(m_decl.randomMin, first, last);
}

void CAsmCompiler::OnRandomMax(Iter first, Iter last)
{
    SetText(m_decl.randomMax, first, last);
}

void CAsmCompiler::OnRandomInit(Iter, Iter)
{
    m_decl.mode = 2;
}

void CAsmCompiler::DeclareFloat(Iter, Iter)
{
    const auto v = ParseLanes<float>(m_decl.lanes, [](const CString& t) { return ParseFloatLiteral(t); });
    m_image->AddVariable(std::make_unique<CVarFloat>(m_decl.name, v[0], v[1], v[2], v[3]));
}

void CAsmCompiler::DeclareDouble(Iter, Iter)
{
    const auto v = ParseLanes<double>(m_decl.lanes, [](const CString& t) { return ParseDoubleLiteral(t); });
    m_image->AddVariable(std::make_unique<CVarDouble>(m_decl.name, v[0], v[1], v[2], v[3]));
}

void CAsmCompiler::DeclareInt(Iter, Iter)
{
    const auto v = ParseLanes<int32_t>(m_decl.lanes, [](const CString& t) { return ParseIntLiteral(t); });
    m_image->AddVariable(std::make_unique<CVarInt>(m_decl.name, v[0], v[1], v[2], v[3]));
}

void CAsmCompiler::DeclareBool(Iter, Iter)
{
    const auto v = ParseLanes<int32_t>(m_decl.lanes, ParseBool);
    m_image->AddVariable(std::make_unique<CVarInt>(m_decl.name, v[0], v[1], v[2], v[3]));
}

void CAsmCompiler::DeclareFloatArray(Iter, Iter)
{
    auto array = std::make_unique<CVarFloatArray>(m_decl.name, ParseIntLiteral(m_decl.size));
    DefineArray(*array, m_decl, [](const CString& t) { return ParseFloatLiteral(t); });
    m_image->AddVariable(std::move(array));
}

void CAsmCompiler::DeclareDoubleArray(Iter, Iter)
{
    auto array = std::make_unique<CVarDoubleArray>(m_decl.name, ParseIntLiteral(m_decl.size));
    DefineArray(*array, m_decl, [](const CString& t) { return ParseDoubleLiteral(t); });
    m_image->AddVariable(std::move(array));
}

void CAsmCompiler::DeclareIntArray(Iter, Iter)
{
    auto array = std::make_unique<CVarIntArray>(m_decl.name, ParseIntLiteral(m_decl.size));
    DefineArray(*array, m_decl, [](const CString& t) { return ParseIntLiteral(t); });
    m_image->AddVariable(std::move(array));
}

void CAsmCompiler::DeclareBoolArray(Iter, Iter)
{
    // Bool arrays take no "rand": their random range keeps the class's defaults.
    auto array = std::make_unique<CVarIntArray>(m_decl.name, ParseIntLiteral(m_decl.size));
    array->SetInitMode(m_decl.mode);
    for (int lane = 0; lane < 4; ++lane)
        array->SetListValue(lane, ParseBool(m_decl.lanes[lane]));
    m_image->AddVariable(std::move(array));
}

void CAsmCompiler::DeclareConnector(bool output)
{
    const ConnectorKind* kind = FindConnectorKind(m_decl.keyword);
    if (!kind || kind->output != output)
        return;
    // An array or memory variable keeps the index its connector record will have.
    const int index = int(m_image->GetInputs().size());
    const int32_t size = ParseIntLiteral(m_decl.size);
    std::unique_ptr<CVar> var;
    switch (kind->var) {
    case ConnectorVar::Float: var = std::make_unique<CVarFloat>(m_decl.name); break;
    case ConnectorVar::Double: var = std::make_unique<CVarDouble>(m_decl.name); break;
    case ConnectorVar::FloatArray: {
        auto array = std::make_unique<CVarFloatArray>(m_decl.name, size);
        array->SetInitMode(vimConnector);
        array->SetConnectorIndex(index);
        var = std::move(array);
        break;
    }
    case ConnectorVar::IntArray: {
        auto array = std::make_unique<CVarIntArray>(m_decl.name, size);
        array->SetInitMode(vimConnector);
        array->SetConnectorIndex(index);
        var = std::move(array);
        break;
    }
    case ConnectorVar::MemRef: {
        auto ref = std::make_unique<CVarMemRef>(m_decl.name);
        ref->SetConnectorIndex(index);
        var = std::move(ref);
        break;
    }
    case ConnectorVar::MemArrayRef: {
        auto ref = std::make_unique<CVarMemArrayRef>(m_decl.name);
        ref->SetConnectorIndex(index);
        var = std::move(ref);
        break;
    }
    }
    m_image->AddVariable(std::move(var));
    if (output)
        m_image->AddOutputRecord(m_decl.name, kind->type);
    else
        m_image->AddInputRecord(m_decl.name, kind->type);
}

void CAsmCompiler::DeclareInput(Iter, Iter)
{
    DeclareConnector(false);
}

void CAsmCompiler::DeclareOutput(Iter, Iter)
{
    DeclareConnector(true);
}

void CAsmCompiler::DeclareArrayInput(Iter, Iter)
{
    DeclareConnector(false);
}

void CAsmCompiler::DeclareMemRef(Iter, Iter)
{
    DeclareConnector(false);
}

void CAsmCompiler::DeclareMemArrayRef(Iter, Iter)
{
    DeclareConnector(false);
}
