#pragma once
// Constant folding: what an operation on constants gives at translation time. Every
// fold computes in double precision whatever the operands' type; the bitwise folds work
// on the 64 bits of the doubles, and true is the pattern with all 64 bits set.
#include <cstdint>

// The built-in functions, in the order the grammar tries them.
enum class DspFunction : int {
    Pow, Sign, Abs, Exp, Sqrt, Log10, Log2, Ln, RndInt, Round, Int, Trunc, Floor, Ceil,
    Float, Double, Bool, Sin1, Cos1, Tan1, Max, Min,
};

namespace dsp_fold {

double AllOnes();
// Binary operator codes '+', '-', '*', '/', '%', '^', '&', '|', '~' (exclusive or),
// '<' (shift left), '>' (logical shift right), '}' (arithmetic shift right).
double Binary(int code, double left, double right);
// The compare predicates 0 ==, 1 <, 2 <=, 4 !=, 5 >=, 6 >.
double Compare(int predicate, double left, double right);
// '-' (sign bit inverted) and '~' (every bit inverted).
double Unary(int code, double value);
// Max and Min answer the left operand when either is a NaN.
double MinMax(DspFunction function, double left, double right);
// One-argument built-ins (the casts to float and double leave the value).
double Function(DspFunction function, double value);
// The bits of `thenValue` where `condition` has a 1 bit, of `elseValue` elsewhere.
double Conditional(double condition, double thenValue, double elseValue);

} // namespace dsp_fold
