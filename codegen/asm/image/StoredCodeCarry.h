#pragma once
// Whether the code of a stored image carries nothing from one sample to the next, read
// from its machine code where no text is left to translate (an exported product). Code
// that carries nothing computes each sample from that sample's inputs alone, so its lanes
// may hold four consecutive samples instead of one sample four times.
//
// The rules are the translator's (DspSampleCarry.h), shown instruction by instruction:
//   - all the code is the sample's own stage (section 1): init code or another stage
//     runs once or in another order;
//   - straight-line SSE code alone: every instruction decodes (SseInstruction.h) and is
//     one of a short list that works lane by lane on full registers (moves, arithmetic,
//     logic, compares, conversions between float and int32); anything that selects,
//     shuffles or mixes lanes, works on scalars or 64-bit lanes, jumps, calls, uses the
//     stack or a general register does not;
//   - every memory operand is a whole scalar variable of the image, [rbp + disp32]
//     where the field holds a use record of a float or int variable and no addend; no
//     external address (relocation), no other base, no index, no table element;
//   - no xmm register is read before the code writes it (what it held came from code
//     outside), but for the idioms that clear or fill a register from itself;
//   - no name is used that the text did not declare (the assembler's predefined
//     constants), which the translator does not know to be the sample's own;
//   - no input is written (its slot is its source's);
//   - a variable read before the code writes it is not written at all and holds the same
//     bits in every lane (a constant, a parameter); inputs may be read freely.
// Anything it cannot show makes the answer false: the code then runs one sample a pass,
// as it would without the answer.
class CCodeImage;

bool StoredCodeCarriesNothing(const CCodeImage& image);
