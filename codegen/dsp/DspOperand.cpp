#include "codegen/dsp/DspOperand.h"

#include "codegen/dsp/DspCodeText.h"

#include <cctype>
#include <string>

DspOperand DspOperand::Var(int32_t type, std::string_view name)
{
    DspOperand op;
    op.kind = SI_VAR;
    op.type = type;
    op.name.assign(name);
    return op;
}

DspOperand DspOperand::Const(int32_t type, double value)
{
    DspOperand op;
    op.kind = SI_CONST;
    op.type = type;
    op.value = value;
    return op;
}

DspOperand DspOperand::Xmm(int32_t type, int first, int second)
{
    DspOperand op;
    op.kind = SI_XMM;
    op.type = type;
    op.reg[0] = uint16_t(first);
    op.reg[1] = uint16_t(second);
    return op;
}

int GetXmm(const DspOperand& op, int laneOffset)
{
    if (op.kind != SI_XMM)
        throw DspTranslateError("GetXmm called on non XMM");
    if (laneOffset == 0)
        return op.reg[0];
    if (laneOffset == 2 && op.type == dtDouble)
        return op.reg[1];
    throw DspTranslateError("GetXmm called with invalid index?");
}

std::string LaneName(std::string_view name, int lane)
{
    std::string text;
    AppendPieces(text, DspLane{name, lane});
    return text;
}

// The names AppendName does not put in line: the upper register of a double, a lane of a
// variable, and the operands that have no name.
template <class Text> void AppendLaneOrFail(Text& code, const DspOperand& op, int laneOffset)
{
    if (op.kind == SI_XMM) {
        AppendPieces(code, "xmm", GetXmm(op, laneOffset));
        return;
    }
    if (op.kind != SI_VAR)
        throw DspTranslateError("GetName called for SI_CONST");
    if (laneOffset < 0)
        throw DspTranslateError("GetName called with negative index for SI_VAR");
    if (laneOffset == 0)
        code += op.name;
    else
        AppendPieces(code, DspLane{op.name, laneOffset});
}

template void AppendLaneOrFail(std::string&, const DspOperand&, int);
template void AppendLaneOrFail(DspCodeText&, const DspOperand&, int);

std::string GetName(const DspOperand& op, int laneOffset)
{
    std::string name;
    AppendName(name, op, laneOffset);
    return name;
}

double GetConstantValue(const DspOperand& op)
{
    if (op.kind != SI_CONST)
        throw DspTranslateError("GetConstantValue called for a non-constant operand");
    return op.value;
}

void AppendTwoOperand(DspCodeText& code, std::string_view mnemonic, const DspOperand& dst,
                      const DspOperand& src, std::string_view extra, int dstOffset,
                      int srcOffset)
{
    const int lines = dst.type == dtDouble && src.type == dtDouble ? 2 : 1;
    for (int line = 0; line < lines; ++line) {
        code += mnemonic;
        code += ' ';
        AppendName(code, dst, dstOffset + 2 * line);
        code += ',';
        AppendName(code, src, srcOffset + 2 * line);
        if (!extra.empty()) {
            code += ',';
            code += extra;
        }
        code += ";\r\n";
    }
}

const char* TypeKeyword(int type)
{
    switch (type) {
    case dtDouble:
        return "double";
    case dtBool:
        return "bool";
    case dtInt:
        return "int";
    default:
        return "float";
    }
}

int TypeCodeOfKeyword(const std::string& keyword)
{
    std::string upper = keyword;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("DOUBLE") != std::string::npos)
        return dtDouble;
    if (upper.find("BOOL") != std::string::npos)
        return dtBool;
    if (upper.find("INT") != std::string::npos)
        return dtInt;
    return dtFloat;
}
