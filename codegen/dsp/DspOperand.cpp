/*
 * Turns operands into the text an instruction uses for them, and writes two-operand instruction
 * lines. AppendName handles lane 0 of registers and variables in the header and passes the rest to
 * AppendLaneOrFail, which asks GetXmm for a register or writes an indexed variable.
 * AppendTwoOperand skips that path when both names are simple and fills one reserved block
 * instead. An operand that has no valid name ends in a DspTranslateError.
 */
#include "codegen/dsp/DspOperand.h"

#include "codegen/dsp/DspCodeText.h"

#include <cctype>
#include <cstring>
#include <string>

int GetXmm(const DspOperand& op, int laneOffset)
{
    if (op.kind != SI_XMM)
        throw DspTranslateError("GetXmm called on non XMM");
    if (laneOffset == 0)
        return op.reg[0];
    // Offset 2 selects the register with lanes 2 and 3, which only a double has; a float at offset
    // 2 throws.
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

// The template body is visible only in this source file, so AppendName links for just the text
// types instantiated here.
template void AppendLaneOrFail(std::string&, const DspOperand&, int);
template void AppendLaneOrFail(DspCodeText&, const DspOperand&, int);

std::string GetName(const DspOperand& op, int laneOffset)
{
    std::string name;
    AppendName(name, op, laneOffset);
    return name;
}

void ThrowNoNameOf(const DspOperand&)
{
    throw DspTranslateError("GetName called for SI_CONST");
}

double GetConstantValue(const DspOperand& op)
{
    if (op.kind != SI_CONST)
        throw DspTranslateError("GetConstantValue called for a non-constant operand");
    return op.value;
}

namespace {

// Whether AppendName writes the name in line (a register of one digit or a whole
// variable).
bool InLineName(const DspOperand& op, int laneOffset)
{
    if (laneOffset != 0)
        return false;
    // PutName writes a single digit, so register 10 and above must take the general path.
    return op.kind == SI_XMM ? op.reg[0] < 10 : op.kind == SI_VAR;
}

// The most PutName writes.
size_t NameRoom(const DspOperand& op)
{
    // Three letters and one digit; this holds only for operands that InLineName accepts.
    return op.kind == SI_XMM ? 4 : PieceRoom(op.name);
}

char* PutName(char* out, const DspOperand& op)
{
    if (op.kind != SI_XMM)
        return PutPiece(out, op.name);
    std::memcpy(out, "xmm", 3);
    out[3] = char('0' + op.reg[0]);
    return out + 4;
}

} // namespace

void AppendTwoOperand(DspCodeText& code, std::string_view mnemonic, const DspOperand& dst,
                      const DspOperand& src, std::string_view extra, int dstOffset,
                      int srcOffset)
{
    // A second line needs both sides double; if only one is, a single line is written.
    const int lines = dst.type == dtDouble && src.type == dtDouble ? 2 : 1;
    for (int line = 0; line < lines; ++line) {
        // With a zero offset the second line uses lane 2: the second register, or "a[2]" for a
        // variable.
        const int dstLanes = dstOffset + 2 * line;
        const int srcLanes = srcOffset + 2 * line;
        if (InLineName(dst, dstLanes) && InLineName(src, srcLanes)) {
            // Nearly every line: written in one piece into room made once.
            char* out = code.Reserve(mnemonic.size() + NameRoom(dst) + NameRoom(src) +
                                     extra.size() + 6);
            // The 6 extra bytes reserved cover the space, two commas and the three-byte ending. A
            // six-letter mnemonic with two registers reserves 6+4+4+0+6 = 20 and writes 19.
            out = PutShortCopy(out, mnemonic.data(), mnemonic.size());
            *out++ = ' ';
            out = PutName(out, dst);
            *out++ = ',';
            out = PutName(out, src);
            if (!extra.empty()) {
                *out++ = ',';
                out = PutShortCopy(out, extra.data(), extra.size());
            }
            std::memcpy(out, ";\r\n", 3);
            // The reservation is an upper bound, so the true end has to be reported.
            code.EndAt(out + 3);
            continue;
        }
        code += mnemonic;
        code += ' ';
        AppendName(code, dst, dstLanes);
        code += ',';
        AppendName(code, src, srcLanes);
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
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    // The first match wins, so a keyword containing both DOUBLE and INT yields dtDouble.
    if (upper.find("DOUBLE") != std::string::npos)
        return dtDouble;
    if (upper.find("BOOL") != std::string::npos)
        return dtBool;
    if (upper.find("INT") != std::string::npos)
        return dtInt;
    return dtFloat;
}
