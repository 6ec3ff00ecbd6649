/*
 * Turns DSP source text into assembler text while the grammar parses it, without building a tree.
 * Translate runs the parse, and the grammar calls the actions back: operand actions push onto the
 * stack inside m_gen, operator actions emit code for what lies there, and statement actions store
 * the result. Block actions emit an opening and a closing part, paired through the label stacks.
 * Along the way m_carry is told of reads, writes and whatever may keep a value from one sample to
 * the next. Declarations are written last but placed before the code, because the generators can
 * add constants and temporaries up to the end of the parse.
 */
#include "codegen/dsp/CDspTranslator.h"

#include "codegen/asm/text/AsmLiterals.h"
#include "platform/win/Crt.h"

#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

namespace {

std::string Text(const char* first, const char* last)
{
    return std::string(first, last);
}

// The number the C library reads from the text; nearly every one is a few digits alone.
int32_t DecimalNumber(const char* first, const char* last)
{
    // Nine digits reach at most 999999999, which fits an int32_t, so the loop needs no overflow
    // check. Empty or longer text, or text with a sign or blank, goes to crt::atol.
    if (last - first > 0 && last - first <= 9) {
        int32_t value = 0;
        const char* p = first;
        for (; p != last && *p >= '0' && *p <= '9'; ++p)
            value = value * 10 + (*p - '0');
        if (p == last)
            return value;
    }
    return crt::atol(Text(first, last).c_str());
}

} // namespace

// Members are built in the order of their declaration, and m_grammar is declared last, so the rest
// of the translator exists when the grammar receives it.
CDspTranslator::CDspTranslator() : m_grammar(*this) {}

void CDspTranslator::ResetTranslation()
{
    // m_prologue is left out on purpose of this list: Translate clears it at the start and still
    // needs it for a failed result. The names reset here are views into the caller's text and must
    // not outlive the call.
    m_gen.Reset();
    m_current = DspVariable();
    m_hopLabels.clear();
    m_loopLabels.clear();
    m_loopCount.clear();
    m_operandName = {};
    m_operandType = -1;
    m_read.Clear();
    m_carry.Clear();
    m_targetName = {};
    m_compoundAssignment = false;
    m_stageNumber = 2;
    m_declarations.clear();
}

bool CDspTranslator::ParseDspCode(const char* first, const char* last, const char*& stop)
{
    ResetParseState();
    // Offset() counts from here, and the hop and loop labels are made from it, so it is set before
    // the parse starts.
    m_textStart = first;
    return m_grammar.Parse(first, last, stop);
}

CDspTranslator::Result CDspTranslator::Translate(const char* first, const char* last)
{
    ResetTranslation();
    m_prologue.clear();
    Result result;
    try {
        const char* stop = first;
        result.ok = ParseDspCode(first, last, stop);
        if (result.ok) {
            // Only now is the variable table complete; text made earlier would lack the constants
            // and temporaries added by later statements.
            m_declarations.clear();
            AppendDeclarations(m_declarations);
            result.text.reserve(m_prologue.size() + m_declarations.size() + m_gen.Code().size());
            result.text += m_prologue;
            result.text += m_declarations;
            result.text += m_gen.Code().View();
            result.carriesNothing = m_carry.CarriesNothing();
        }
        else
            result.errorPosition = int(stop - first);
    } catch (const std::exception& e) {
        result.ok = false;
        result.message = e.what();
        // An exception leaves `stop` without a useful position, so the start of the item being
        // parsed is reported, or 0 if none had begun.
        result.errorPosition = GetItemStart() ? int(GetItemStart() - first) : 0;
    } catch (...) {
        result.ok = false;
        result.message = "translation failed";
        result.errorPosition = GetItemStart() ? int(GetItemStart() - first) : 0;
    }
    if (!result.ok)
        result.text = m_prologue;
    // Runs on success and failure alike, after the result has its own copy of the text, so the
    // next translation starts with empty label stacks and operands.
    ResetTranslation();
    return result;
}

// Runs of up to five records of one keyword share a declaration.
void CDspTranslator::AppendDeclarations(std::string& text) const
{
    const std::string* keyword = nullptr;
    int count = 1;
    for (const DspVariable& record : m_gen.VarsView().Records()) {
        // With seven adjacent float records a to g, the sixth finds count at 5 and starts anew:
        // "float a, b, c, d, e;" and then "float f, g;". Records keep their table order, so equal
        // keywords that are not neighbours stay in separate declarations.
        if (!keyword || record.keyword != *keyword || count > 4) {
            if (keyword)
                text += ";\r\n";
            text += record.keyword;
            text += ' ';
            keyword = &record.keyword;
            count = 1;
        } else {
            text += ", ";
            ++count;
        }
        text += record.name;
        if (record.size > 0)
            AppendPieces(text, '[', record.size, ']');
        text += record.initialiser;
    }
    if (keyword)
        text += ";\r\n";
}

// --- Declarations ----------------------------------------------------------------------------

void CDspTranslator::OnCompatibilityDirective(Iter first, Iter last)
{
    CDspBase::OnCompatibilityDirective(first, last);
    // The directive is kept word for word, and it reaches the caller even when the rest of the
    // text fails.
    m_prologue += Text(first, last) + "\r\n";
}

void CDspTranslator::SetDeclarationKeyword(Iter first, Iter last)
{
    m_current.keyword = Text(first, last);
    m_current.type = TypeCodeOfKeyword(m_current.keyword);
}

void CDspTranslator::BeginDeclarationItem(Iter first, Iter last)
{
    // Clears what belongs to one item but leaves keyword and type, which hold for the whole list:
    // in "float a[4], b" the size 4 must not pass on to b.
    m_current.constant = false;
    m_current.size = 0;
    m_current.initialiser.clear();
    m_current.name = Text(first, last);
}

void CDspTranslator::SetDeclarationSize(Iter first, Iter last)
{
    m_current.size = ParseIntLiteral(Text(first, last).c_str());
}

void CDspTranslator::SetDeclarationInitialiser(Iter first, Iter last)
{
    m_current.initialiser = Text(first, last);
}

void CDspTranslator::EndDeclarationItem()
{
    // The name table keeps a scalar's type (plus one), so that a read of the scalar need
    // not look its record up; the first record of a name gives its type.
    if (m_current.size == 0) {
        // A stored 0 means that no type is known yet, which is why the type is kept plus one and
        // the readers subtract one. Arrays are left out, so their names keep 0.
        int* held = boost::spirit::classic::find(ScalarNames(), m_current.name.c_str());
        if (held && *held == 0)
            *held = m_current.type + 1;
    }
    // Has to come before the Append below, which moves the strings out of m_current.
    m_carry.Declare(m_current.keyword, m_current.name, m_current.initialiser);
    // The record is handed over; the next item of the declaration begins with its keyword.
    m_gen.Vars().Append(std::move(m_current));
    const DspVariable& record = m_gen.VarsView().Records().back();
    m_current = DspVariable();
    m_current.keyword = record.keyword;
    m_current.type = record.type;
}

// --- Blocks ----------------------------------------------------------------------------------

void CDspTranslator::SetStageNumber(Iter first, Iter last)
{
    m_stageNumber = ParseIntLiteral(Text(first, last).c_str());
}

// At the block's "{": a scalar named "stage" assigned with a lane, "stage(0) = x;", is
// tried as a block first and must not move the code that follows into another stage.
void CDspTranslator::BeginStage(Iter, Iter)
{
    // Stage 2 is the one the code is in by default and the one EndStage returns to; a block for
    // any other stage counts as carrying state.
    if (m_stageNumber != 2)
        m_carry.Carry();
    m_gen.Emit("stage", m_stageNumber, ";\r\n");
}

void CDspTranslator::EndStage()
{
    m_gen.Append("stage2;\r\n");
}

void CDspTranslator::BeginHop(Iter first, Iter last)
{
    char base[16] = "hop";
    // The text offset gives each hop its own number: one whose size stands at offset 120 gets the
    // base name "hop120". Three letters and the digits of an int fit into the 16 bytes.
    const std::string_view baseName(base, size_t(PutNumber(base + 3, Offset(first)) - base));
    std::string label = m_gen.LabelName(baseName);
    const int size = DecimalNumber(first, last);
    m_carry.Carry();
    // For a size of 16 the mask is 15, so the body runs only when the low four bits of ecx are
    // zero, once in 16 counts. The mask works as a remainder only for powers of two. The jump
    // skips the body but not the pop eax after the label, so the push is balanced on both ways.
    m_gen.Emit("\r\n// Hop {\r\npush eax;\r\nmov eax,", size - 1, ";\r\nand eax,ecx;\r\njnz ",
               label, ";\r\n");
    m_hopLabels.push_back(std::move(label));
}

void CDspTranslator::EndHop()
{
    if (m_hopLabels.empty())
        return;
    // The last label opened is the first closed, which pairs nested hops correctly.
    const std::string label = std::move(m_hopLabels.back());
    m_hopLabels.pop_back();
    if (!label.empty())
        m_gen.Emit(label, ":\r\npop eax;\r\n// } Hop\r\n");
}

void CDspTranslator::SetLoopCount(Iter first, Iter last)
{
    m_loopCount = Text(first, last);
}

void CDspTranslator::ClearLoopCount()
{
    m_loopCount.clear();
}

void CDspTranslator::BeginLoop(Iter first, Iter)
{
    m_carry.Carry();
    std::string label = "loop";
    AppendPieces(label, Offset(first));
    label = m_gen.LabelName(label);
    // An empty count selects the form that takes its count from the operand stack. ClearLoopCount
    // must therefore run before such a loop, or the text of an earlier count would be used again.
    if (!m_loopCount.empty()) {
        if (ParseIntLiteral(m_loopCount.c_str()) == 1) {
            // A single pass needs no loop code. The empty label is still pushed below, so that
            // EndLoop takes off this entry and not that of an enclosing loop.
            label.clear();
        } else {
            m_gen.Append("\r\n// Loop (" + m_loopCount + ") {\r\npush eax;\r\n");
            // The first push saves the eax of the surrounding code, the one after the label saves
            // the counter, so the body is free to use eax.
            m_gen.Append("mov eax," + m_loopCount + ";\r\n" + label + ":\r\npush eax;\r\n");
        }
    } else {
        m_gen.Append("\r\n// Loop (using term) {\r\npush eax;\r\n");
        m_gen.EmitLoopCountFromTop();
        m_gen.Append(label + ":\r\npush eax;\r\n");
    }
    m_loopLabels.push_back(label);
}

void CDspTranslator::EndLoop()
{
    if (m_loopLabels.empty())
        return;
    const std::string label = m_loopLabels.back();
    m_loopLabels.pop_back();
    if (!label.empty())
        m_gen.Append("pop eax;\r\ndec eax;\r\njg " + label + "; \r\npop eax;\r\n// } Loop\r\n");
}

// --- Assignments -----------------------------------------------------------------------------

void CDspTranslator::CaptureAssignmentTarget(Iter first, Iter last)
{
    m_targetName = std::string_view(first, size_t(last - first));
    m_compoundAssignment = false;
    // The type is -1 when the name table holds none for this name.
    m_gen.SetTarget(m_targetName, ScalarDataAt(first, last) - 1);
}

void CDspTranslator::AddTargetLane(Iter first, Iter)
{
    m_gen.TargetLanes().AddLane(*first - '0');
}

void CDspTranslator::SetTargetSingleLane(Iter first, Iter)
{
    m_gen.TargetLanes().single = *first - '0';
}

void CDspTranslator::SetAssignOperator(Iter first, Iter last)
{
    // A plain "=" is one character; a longer operator also uses the target's old value, which
    // matters to m_carry.
    m_compoundAssignment = last - first > 1;
    m_gen.SetAssignOperator(std::string_view(first, size_t(last - first)));
}

void CDspTranslator::AssignStatement()
{
    // A write to some lanes leaves the old contents in the others. The right-hand side is already
    // translated here, so its reads have reached m_carry before this write.
    if (m_gen.TargetLanes().Restricted())
        m_carry.Carry();
    m_carry.Write(m_targetName, m_compoundAssignment);
    m_gen.EmitAssignment(0);
    m_gen.EndStatement();
}

void CDspTranslator::AssignArrayElement()
{
    m_carry.Carry(); // the array keeps the element for later samples
    m_gen.AssignArrayElement();
    m_gen.EndStatement();
}

// --- Expressions -----------------------------------------------------------------------------

void CDspTranslator::TranslateConditional()
{
    m_gen.TranslateConditional();
}

void CDspTranslator::BinaryOperator(int code)
{
    m_gen.EmitBinaryOperator(code);
}

void CDspTranslator::Comparison(int predicate)
{
    m_gen.EmitComparison(predicate);
}

void CDspTranslator::UnaryOperator(int code)
{
    m_gen.EmitUnaryOperator(code);
}

void CDspTranslator::CallFunction(int function)
{
    m_gen.CallFunction(DspFunction(function));
}

void CDspTranslator::PushFloatLiteral(Iter first, Iter last)
{
    // The literal is rounded to float first and only then widened: 0.1 becomes about
    // 0.10000000149, unlike the result of PushDoubleLiteral.
    const float value = ParseFloatLiteral(first, last);
    m_gen.Ops().Push(DspOperand::Const(dtDouble, double(value)));
}

void CDspTranslator::PushDoubleLiteral(Iter first, Iter last)
{
    m_gen.Ops().Push(DspOperand::Const(dtDouble, ParseDoubleLiteral(first, last)));
}

void CDspTranslator::CaptureOperandName(Iter first, Iter last)
{
    m_operandName = std::string_view(first, size_t(last - first));
    m_operandType = ScalarDataAt(first, last) - 1;
    // Lanes chosen for the operand before must not restrict this one.
    m_read.Clear();
}

void CDspTranslator::AddReadMaskLane(Iter first, Iter)
{
    m_read.AddLane(*first - '0');
}

void CDspTranslator::SetReadLane(Iter first, Iter)
{
    m_read.single = *first - '0';
}

void CDspTranslator::ReadScalarOperand()
{
    if (m_read.Restricted())
        m_carry.Carry();
    m_gen.ReadScalarOperand(m_operandName, m_operandType, m_read, IsCompatibilityMode());
    // Asked after the generator has run, since only the operand it left on top shows whether the
    // read turned into a constant. The depth check keeps Read from throwing on an empty stack.
    m_carry.Read(m_operandName, m_gen.OpsView().Depth() > 0 && m_gen.OpsView().Read(0).kind == SI_CONST);
}

void CDspTranslator::PushArrayOperand(Iter first, Iter last)
{
    const std::string_view name(first, size_t(last - first));
    // The array goes onto the stack by name, ahead of its index; a name without a record counts as
    // float.
    m_gen.Ops().PushVar(m_gen.Vars().GetVariableType(name), name);
    m_read.Clear();
}

// A lane selection inside the index belongs to the operand it follows there.
void CDspTranslator::EndArrayIndex()
{
    m_read.Clear();
}

void CDspTranslator::ReadArrayElement()
{
    if (m_read.Restricted())
        m_carry.Carry();
    m_gen.ReadArrayElement(m_read);
}

