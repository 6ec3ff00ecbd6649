#pragma once
// One value of an expression while it is being translated: a named variable, a constant
// not yet in memory, or a value held in xmm registers (a double value in two, lanes 0
// and 1 in the first, lanes 2 and 3 in the second). Every value has four lanes.
#include "codegen/dsp/DspCodeText.h"
#include "codegen/dsp/DspName.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Type codes of values.
enum DspType : int32_t { dtFloat = 0, dtDouble = 1, dtBool = 2, dtInt = 3 };

enum DspOperandKind : int32_t { SI_XMM = 0, SI_VAR = 1, SI_CONST = 2 };

struct DspOperand {
    int32_t kind = SI_CONST;
    int32_t type = dtFloat;
    DspName name;          // SI_VAR: the variable as the assembler text names it
    double value = 0;      // SI_CONST
    uint16_t reg[2] = {};  // SI_XMM: first and second register (equal unless double)

    DspOperand() = default;
    // A variable operand, its name made where it stands.
    DspOperand(int32_t type, std::string_view varName) : kind(SI_VAR), type(type), name(varName) {}

    // In line: operands are made by nearly every operation.
    static DspOperand Var(int32_t type, std::string_view name) { return DspOperand(type, name); }
    static DspOperand Const(int32_t type, double value)
    {
        DspOperand op;
        op.kind = SI_CONST;
        op.type = type;
        op.value = value;
        return op;
    }
    static DspOperand Xmm(int32_t type, int first, int second)
    {
        DspOperand op;
        op.kind = SI_XMM;
        op.type = type;
        op.reg[0] = uint16_t(first);
        op.reg[1] = uint16_t(second);
        return op;
    }
};

// A failure of the translation that is not a syntax error: an operand of the wrong kind
// reached a generator, or no register could be found.
class DspTranslateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The register number that holds the lanes at `laneOffset` (0, or 2 for the second
// half of a double).
int GetXmm(const DspOperand& op, int laneOffset);
// "name[lane]": one lane of a variable, as an instruction names it.
std::string LaneName(std::string_view name, int lane);
// The operand as an instruction names it: "xmm3", "a", "a[2]".
std::string GetName(const DspOperand& op, int laneOffset = 0);
// The same name appended to `code` (a std::string or a DspCodeText). A register or a
// whole variable, nearly every name an instruction has, is appended in line.
template <class Text> void AppendLaneOrFail(Text& code, const DspOperand& op, int laneOffset);
template <class Text> inline void AppendName(Text& code, const DspOperand& op, int laneOffset = 0)
{
    if (op.kind == SI_XMM && laneOffset == 0) {
        code += "xmm";
        AppendPiece(code, int(op.reg[0]));
    } else if (op.kind == SI_VAR && laneOffset == 0) {
        code += op.name;
    } else {
        AppendLaneOrFail(code, op, laneOffset);
    }
}
double GetConstantValue(const DspOperand& op);

// The operand as a piece of a written line, named as AppendName names it at lane 0.
[[noreturn]] void ThrowNoNameOf(const DspOperand& op);
inline size_t PieceRoom(const DspOperand& op)
{
    return op.kind == SI_XMM ? 8 : PieceRoom(op.name);
}
[[gnu::always_inline]] inline char* PutPiece(char* out, const DspOperand& op)
{
    if (op.kind == SI_VAR)
        return PutPiece(out, op.name);
    if (op.kind != SI_XMM)
        ThrowNoNameOf(op);
    std::memcpy(out, "xmm", 3);
    return PutPiece(out + 3, int(op.reg[0]));
}

// "mnemonic D,S[,extra];\r\n", and a second line for the upper halves when both
// operands are double.
void AppendTwoOperand(DspCodeText& code, std::string_view mnemonic, const DspOperand& dst,
                      const DspOperand& src, std::string_view extra = {}, int dstOffset = 0,
                      int srcOffset = 0);

// "float", "double", "bool", "int" (any other code reads as float).
const char* TypeKeyword(int type);
// The code of a declaration keyword: DOUBLE, BOOL, INT anywhere in it, else float.
int TypeCodeOfKeyword(const std::string& keyword);
