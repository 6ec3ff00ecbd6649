/*
 * Maps an assembler mnemonic to the x86 rows that can encode it. A constant table holds one row
 * per mnemonic and operand form, with the encoding kind, opcode bytes, code width and an
 * instruction text; the rows of a mnemonic form one contiguous run. A hash index over those runs
 * is computed by the compiler, so the lookup functions at the end only pack a word, probe and
 * return a span into the table. The spans point at static constant data, so they stay valid for
 * the whole run and need no lock. Two name arrays, indexed by enumerator value, turn forms and
 * encodings into text.
 */
#include "codegen/asm/AsmInstructionTable.h"

#include "codegen/asm/AsmTextScan.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

using F = AsmForm;
using E = AsmEncoding;
using C = AsmCode;

// The dialect's vocabulary. Rows of one mnemonic stand together in their order of trial.
constexpr AsmInstruction kInstructions[] = {
    // Integer instructions: 32-bit operands, a few 64-bit moves, compares, exchanges and
    // the add of an immediate (which steps a pointer register at full width).
    {"add", F::ops_rm32_imm, E::ExtRmImm32, 1, {0x81}, 0, C::Any, "add {a:r},{i}"},
    {"add", F::ops_r32_rm32, E::RegRm, 1, {0x03}, 0, C::Any, "add {a:r},{b:r}"},
    {"add", F::ops_rm32_r32, E::RmReg, 1, {0x01}, 0, C::Any, "add {a:r},{b:r}"},
    {"add", F::ops_rm64_imm, E::ExtRmImm32, 2, {0x48, 0x81}, 0, C::Code64, "add {a:q},{i}"},
    {"or", F::ops_rm32_imm, E::ExtRmImm32, 1, {0x81}, 1, C::Any, "or {a:r},{i}"},
    {"or", F::ops_r32_rm32, E::RegRm, 1, {0x0B}, 0, C::Any, "or {a:r},{b:r}"},
    {"or", F::ops_rm32_r32, E::RmReg, 1, {0x09}, 0, C::Any, "or {a:r},{b:r}"},
    {"and", F::ops_rm32_imm, E::ExtRmImm32, 1, {0x81}, 4, C::Any, "and {a:r},{i}"},
    {"and", F::ops_r32_rm32, E::RegRm, 1, {0x23}, 0, C::Any, "and {a:r},{b:r}"},
    {"and", F::ops_rm32_r32, E::RmReg, 1, {0x21}, 0, C::Any, "and {a:r},{b:r}"},
    {"sub", F::ops_rm32_imm, E::ExtRmImm32, 1, {0x81}, 5, C::Any, "sub {a:r},{i}"},
    {"sub", F::ops_r32_rm32, E::RegRm, 1, {0x2B}, 0, C::Any, "sub {a:r},{b:r}"},
    {"sub", F::ops_rm32_r32, E::RmReg, 1, {0x29}, 0, C::Any, "sub {a:r},{b:r}"},
    {"xor", F::ops_rm32_imm, E::ExtRmImm32, 1, {0x81}, 6, C::Any, "xor {a:r},{i}"},
    {"xor", F::ops_r32_rm32, E::RegRm, 1, {0x33}, 0, C::Any, "xor {a:r},{b:r}"},
    {"xor", F::ops_rm32_r32, E::RmReg, 1, {0x31}, 0, C::Any, "xor {a:r},{b:r}"},
    {"test", F::ops_rm32_imm, E::ExtRmImm32, 1, {0xF7}, 0, C::Any, "test {a:r},{i}"},
    {"test", F::ops_rm32_r32, E::RmReg, 1, {0x85}, 0, C::Any, "test {a:r},{b:r}"},
    {"cmp", F::ops_rm32_imm, E::ExtRmImm32, 1, {0x81}, 7, C::Code64, "cmp {a:r},{i}"},
    {"cmp", F::ops_r32_rm32, E::RegRm, 1, {0x3B}, 0, C::Code64, "cmp {a:r},{b:r}"},
    {"cmp", F::ops_rm32_r32, E::RmReg, 1, {0x39}, 0, C::Code64, "cmp {a:r},{b:r}"},
    {"cmp", F::ops_rm64_imm, E::ExtRmImm32, 2, {0x48, 0x81}, 7, C::Code64, "cmp {a:q},{i}"},
    {"cmp", F::ops_r64_rm64, E::RegRm, 2, {0x48, 0x3B}, 0, C::Code64, "cmp {a:q},{b:q}"},
    {"cmp", F::ops_rm64_r64, E::RmReg, 2, {0x48, 0x39}, 0, C::Code64, "cmp {a:q},{b:q}"},
    {"cmp", F::ops_rmx_imm, E::ExtRmImm32, 1, {0x81}, 7, C::Code32, "cmp {a:r},{i}"},
    {"cmp", F::ops_rx_rmx, E::RegRm, 1, {0x3B}, 0, C::Code32, "cmp {a:r},{b:r}"},
    {"cmp", F::ops_rmx_rx, E::RmReg, 1, {0x39}, 0, C::Code32, "cmp {a:r},{b:r}"},
    {"mov", F::ops_cl_rm32, E::RegRm, 1, {0x8A}, 0, C::Any, "mov {a:b},{b:b}"},
    {"mov", F::ops_rm32_cl, E::RmReg, 1, {0x88}, 0, C::Any, "mov {a:b},{b:b}"},
    {"mov", F::ops_rm32_imm, E::ExtRmImm32, 1, {0xC7}, 0, C::Code64, "mov {a:r},{i}"},
    {"mov", F::ops_r32_rm32, E::RegRm, 1, {0x8B}, 0, C::Code64, "mov {a:r},{b:r}"},
    {"mov", F::ops_rm32_r32, E::RmReg, 1, {0x89}, 0, C::Code64, "mov {a:r},{b:r}"},
    {"mov", F::ops_r64_imm64, E::RegInOpcodeImm64, 2, {0x48, 0xB8}, 0, C::Code64, "movabs {a:q},{i}"},
    {"mov", F::ops_r64_rm64, E::RegRm, 2, {0x48, 0x8B}, 0, C::Code64, "mov {a:q},{b:q}"},
    {"mov", F::ops_rm64_r64, E::RmReg, 2, {0x48, 0x89}, 0, C::Code64, "mov {a:q},{b:q}"},
    {"mov", F::ops_rmx_imm, E::ExtRmImm32, 1, {0xC7}, 0, C::Code32, "mov {a:r},{i}"},
    {"mov", F::ops_rx_rmx, E::RegRm, 1, {0x8B}, 0, C::Code32, "mov {a:r},{b:r}"},
    {"mov", F::ops_rmx_rx, E::RmReg, 1, {0x89}, 0, C::Code32, "mov {a:r},{b:r}"},
    {"movsxd", F::ops_r64_rm32, E::RegRm, 2, {0x48, 0x63}, 0, C::Any, "movsxd {a:q},{b:r}"},
    {"movzx", F::ops_rm64_imm, E::ExtRmImm32, 2, {0x48, 0xC7}, 0, C::Any, "mov {a:q},{i}"},
    {"xchg", F::ops_r32_rm32, E::RegRm, 1, {0x87}, 0, C::Any, "xchg {b:r},{a:r}"},
    {"xchg", F::ops_rm32_r32, E::RmReg, 1, {0x87}, 0, C::Any, "xchg {a:r},{b:r}"},
    {"xchg", F::ops_r64_rm64, E::RegRm, 2, {0x48, 0x87}, 0, C::Any, "xchg {b:q},{a:q}"},
    {"xchg", F::ops_rm64_r64, E::RmReg, 2, {0x48, 0x87}, 0, C::Any, "xchg {a:q},{b:q}"},
    {"imul", F::ops_rm32, E::ExtRm, 1, {0xF7}, 5, C::Any, "imul {a:r}"},
    {"imul", F::ops_r32_imm, E::RegRegImm32, 1, {0x69}, 0, C::Any, "imul {a:r},{a:r},{i}"},
    {"imul", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0xAF}, 0, C::Any, "imul {a:r},{b:r}"},
    {"imul", F::ops_r32_rm32_imm, E::RegRmImm32, 1, {0x69}, 0, C::Any, "imul {a:r},{b:r},{i}"},
    {"inc", F::ops_rm32, E::ExtRm, 1, {0xFF}, 0, C::Any, "inc {a:r}"},
    {"dec", F::ops_rm32, E::ExtRm, 1, {0xFF}, 1, C::Any, "dec {a:r}"},
    {"mul", F::ops_rm32, E::ExtRm, 1, {0xF7}, 4, C::Any, "mul {a:r}"},
    {"idiv", F::ops_rm32, E::ExtRm, 1, {0xF7}, 7, C::Any, "idiv {a:r}"},
    {"sal", F::ops_rm32_imm8, E::ExtRmImm8, 1, {0xC1}, 4, C::Any, "shl {a:r},{i}"},
    {"sal", F::ops_rm32_cl, E::ExtRm, 1, {0xD3}, 4, C::Any, "shl {a:r},cl"},
    {"shl", F::ops_rm32_imm8, E::ExtRmImm8, 1, {0xC1}, 4, C::Any, "shl {a:r},{i}"},
    {"shl", F::ops_rm32_cl, E::ExtRm, 1, {0xD3}, 4, C::Any, "shl {a:r},cl"},
    {"sar", F::ops_rm32_imm8, E::ExtRmImm8, 1, {0xC1}, 7, C::Any, "sar {a:r},{i}"},
    {"sar", F::ops_rm32_cl, E::ExtRm, 1, {0xD3}, 7, C::Any, "sar {a:r},cl"},
    {"shr", F::ops_rm32_imm8, E::ExtRmImm8, 1, {0xC1}, 5, C::Any, "shr {a:r},{i}"},
    {"shr", F::ops_rm32_cl, E::ExtRm, 1, {0xD3}, 5, C::Any, "shr {a:r},cl"},
    {"push", F::ops_imm, E::OpImm32, 1, {0x68}, 0, C::Any, "push {i}"},
    {"push", F::ops_rm32_64, E::PushPop, 2, {0x50, 0xFF}, 6, C::Any, "push {a:w}"},
    {"pop", F::ops_rm32_64, E::PushPop, 2, {0x58, 0x8F}, 0, C::Any, "pop {a:w}"},
    {"call", F::ops_label, E::OpLabel, 1, {0xE8}, 0, C::Any, "call {j}"},
    {"call", F::ops_imm, E::OpImm32, 1, {0xE8}, 0, C::Any, "call {j}"},
    {"call", F::ops_rm32_64, E::ExtRm, 1, {0xFF}, 2, C::Any, "call {a:w}"},
    {"jmp", F::ops_label, E::OpLabel, 1, {0xE9}, 0, C::Any, "jmp {j}"},
    {"jmp", F::ops_imm, E::OpImm32, 1, {0xE9}, 0, C::Any, "jmp {j}"},
    {"jmp", F::ops_rm32, E::ExtRm, 1, {0xFF}, 4, C::Any, "jmp {a:w}"},
    {"ja", F::ops_label, E::OpLabel, 2, {0x0F, 0x87}, 0, C::Any, "ja {j}"},
    {"ja", F::ops_imm, E::OpImm32, 2, {0x0F, 0x87}, 0, C::Any, "ja {j}"},
    {"jae", F::ops_label, E::OpLabel, 2, {0x0F, 0x83}, 0, C::Any, "jae {j}"},
    {"jae", F::ops_imm, E::OpImm32, 2, {0x0F, 0x83}, 0, C::Any, "jae {j}"},
    {"jb", F::ops_label, E::OpLabel, 2, {0x0F, 0x82}, 0, C::Any, "jb {j}"},
    {"jb", F::ops_imm, E::OpImm32, 2, {0x0F, 0x82}, 0, C::Any, "jb {j}"},
    {"jbe", F::ops_label, E::OpLabel, 2, {0x0F, 0x86}, 0, C::Any, "jbe {j}"},
    {"jbe", F::ops_imm, E::OpImm32, 2, {0x0F, 0x86}, 0, C::Any, "jbe {j}"},
    {"jc", F::ops_label, E::OpLabel, 2, {0x0F, 0x82}, 0, C::Any, "jb {j}"},
    {"jc", F::ops_imm, E::OpImm32, 2, {0x0F, 0x82}, 0, C::Any, "jb {j}"},
    {"je", F::ops_label, E::OpLabel, 2, {0x0F, 0x84}, 0, C::Any, "je {j}"},
    {"je", F::ops_imm, E::OpImm32, 2, {0x0F, 0x84}, 0, C::Any, "je {j}"},
    {"jg", F::ops_label, E::OpLabel, 2, {0x0F, 0x8F}, 0, C::Any, "jg {j}"},
    {"jg", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8F}, 0, C::Any, "jg {j}"},
    {"jge", F::ops_label, E::OpLabel, 2, {0x0F, 0x8D}, 0, C::Any, "jge {j}"},
    {"jge", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8D}, 0, C::Any, "jge {j}"},
    {"jl", F::ops_label, E::OpLabel, 2, {0x0F, 0x8C}, 0, C::Any, "jl {j}"},
    {"jl", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8C}, 0, C::Any, "jl {j}"},
    {"jle", F::ops_label, E::OpLabel, 2, {0x0F, 0x8E}, 0, C::Any, "jle {j}"},
    {"jle", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8E}, 0, C::Any, "jle {j}"},
    {"jna", F::ops_label, E::OpLabel, 2, {0x0F, 0x86}, 0, C::Any, "jbe {j}"},
    {"jna", F::ops_imm, E::OpImm32, 2, {0x0F, 0x86}, 0, C::Any, "jbe {j}"},
    {"jnae", F::ops_label, E::OpLabel, 2, {0x0F, 0x82}, 0, C::Any, "jb {j}"},
    {"jnae", F::ops_imm, E::OpImm32, 2, {0x0F, 0x82}, 0, C::Any, "jb {j}"},
    {"jnb", F::ops_label, E::OpLabel, 2, {0x0F, 0x83}, 0, C::Any, "jae {j}"},
    {"jnb", F::ops_imm, E::OpImm32, 2, {0x0F, 0x83}, 0, C::Any, "jae {j}"},
    {"jnbe", F::ops_label, E::OpLabel, 2, {0x0F, 0x87}, 0, C::Any, "ja {j}"},
    {"jnbe", F::ops_imm, E::OpImm32, 2, {0x0F, 0x87}, 0, C::Any, "ja {j}"},
    {"jnc", F::ops_label, E::OpLabel, 2, {0x0F, 0x83}, 0, C::Any, "jae {j}"},
    {"jnc", F::ops_imm, E::OpImm32, 2, {0x0F, 0x83}, 0, C::Any, "jae {j}"},
    {"jne", F::ops_label, E::OpLabel, 2, {0x0F, 0x85}, 0, C::Any, "jne {j}"},
    {"jne", F::ops_imm, E::OpImm32, 2, {0x0F, 0x85}, 0, C::Any, "jne {j}"},
    {"jng", F::ops_label, E::OpLabel, 2, {0x0F, 0x8E}, 0, C::Any, "jle {j}"},
    {"jng", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8E}, 0, C::Any, "jle {j}"},
    {"jnge", F::ops_label, E::OpLabel, 2, {0x0F, 0x8C}, 0, C::Any, "jl {j}"},
    {"jnge", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8C}, 0, C::Any, "jl {j}"},
    {"jnl", F::ops_label, E::OpLabel, 2, {0x0F, 0x8D}, 0, C::Any, "jge {j}"},
    {"jnl", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8D}, 0, C::Any, "jge {j}"},
    {"jnle", F::ops_label, E::OpLabel, 2, {0x0F, 0x8F}, 0, C::Any, "jg {j}"},
    {"jnle", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8F}, 0, C::Any, "jg {j}"},
    {"jno", F::ops_label, E::OpLabel, 2, {0x0F, 0x81}, 0, C::Any, "jno {j}"},
    {"jno", F::ops_imm, E::OpImm32, 2, {0x0F, 0x81}, 0, C::Any, "jno {j}"},
    {"jnp", F::ops_label, E::OpLabel, 2, {0x0F, 0x8B}, 0, C::Any, "jnp {j}"},
    {"jnp", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8B}, 0, C::Any, "jnp {j}"},
    {"jns", F::ops_label, E::OpLabel, 2, {0x0F, 0x89}, 0, C::Any, "jns {j}"},
    {"jns", F::ops_imm, E::OpImm32, 2, {0x0F, 0x89}, 0, C::Any, "jns {j}"},
    {"jnz", F::ops_label, E::OpLabel, 2, {0x0F, 0x85}, 0, C::Any, "jne {j}"},
    {"jnz", F::ops_imm, E::OpImm32, 2, {0x0F, 0x85}, 0, C::Any, "jne {j}"},
    {"jo", F::ops_label, E::OpLabel, 2, {0x0F, 0x80}, 0, C::Any, "jo {j}"},
    {"jo", F::ops_imm, E::OpImm32, 2, {0x0F, 0x80}, 0, C::Any, "jo {j}"},
    {"jp", F::ops_label, E::OpLabel, 2, {0x0F, 0x8A}, 0, C::Any, "jp {j}"},
    {"jp", F::ops_imm, E::OpImm32, 2, {0x0F, 0x8A}, 0, C::Any, "jp {j}"},
    {"js", F::ops_label, E::OpLabel, 2, {0x0F, 0x88}, 0, C::Any, "js {j}"},
    {"js", F::ops_imm, E::OpImm32, 2, {0x0F, 0x88}, 0, C::Any, "js {j}"},
    {"jz", F::ops_label, E::OpLabel, 2, {0x0F, 0x84}, 0, C::Any, "je {j}"},
    {"jz", F::ops_imm, E::OpImm32, 2, {0x0F, 0x84}, 0, C::Any, "je {j}"},
    {"cmova", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x47}, 0, C::Any, "cmova {a:r},{b:r}"},
    {"cmovae", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x43}, 0, C::Any, "cmovae {a:r},{b:r}"},
    {"cmovb", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x42}, 0, C::Any, "cmovb {a:r},{b:r}"},
    {"cmovbe", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x46}, 0, C::Any, "cmovbe {a:r},{b:r}"},
    {"cmovc", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x42}, 0, C::Any, "cmovb {a:r},{b:r}"},
    {"cmove", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x44}, 0, C::Any, "cmove {a:r},{b:r}"},
    {"cmovg", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4F}, 0, C::Any, "cmovg {a:r},{b:r}"},
    {"cmovge", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4D}, 0, C::Any, "cmovge {a:r},{b:r}"},
    {"cmovl", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4C}, 0, C::Any, "cmovl {a:r},{b:r}"},
    {"cmovle", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4E}, 0, C::Any, "cmovle {a:r},{b:r}"},
    {"cmovna", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x46}, 0, C::Any, "cmovbe {a:r},{b:r}"},
    {"cmovnae", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x42}, 0, C::Any, "cmovb {a:r},{b:r}"},
    {"cmovnb", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x43}, 0, C::Any, "cmovae {a:r},{b:r}"},
    {"cmovnbe", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x47}, 0, C::Any, "cmova {a:r},{b:r}"},
    {"cmovnc", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x43}, 0, C::Any, "cmovae {a:r},{b:r}"},
    {"cmovne", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x45}, 0, C::Any, "cmovne {a:r},{b:r}"},
    {"cmovng", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4E}, 0, C::Any, "cmovle {a:r},{b:r}"},
    {"cmovnge", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4C}, 0, C::Any, "cmovl {a:r},{b:r}"},
    {"cmovnl", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4D}, 0, C::Any, "cmovge {a:r},{b:r}"},
    {"cmovnle", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4F}, 0, C::Any, "cmovg {a:r},{b:r}"},
    {"cmovno", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x41}, 0, C::Any, "cmovno {a:r},{b:r}"},
    {"cmovnp", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4B}, 0, C::Any, "cmovnp {a:r},{b:r}"},
    {"cmovns", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x49}, 0, C::Any, "cmovns {a:r},{b:r}"},
    {"cmovnz", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x45}, 0, C::Any, "cmovne {a:r},{b:r}"},
    {"cmovo", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x40}, 0, C::Any, "cmovo {a:r},{b:r}"},
    {"cmovp", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4A}, 0, C::Any, "cmovp {a:r},{b:r}"},
    {"cmovpe", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4A}, 0, C::Any, "cmovp {a:r},{b:r}"},
    {"cmovpo", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x4B}, 0, C::Any, "cmovnp {a:r},{b:r}"},
    {"cmovs", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x48}, 0, C::Any, "cmovs {a:r},{b:r}"},
    {"cmovz", F::ops_r32_rm32, E::RegRm, 2, {0x0F, 0x44}, 0, C::Any, "cmove {a:r},{b:r}"},
    {"cdq", F::ops_none, E::Fixed, 1, {0x99}, 0, C::Any, "cdq"},
    {"rdtsc", F::ops_none, E::Fixed, 2, {0x0F, 0x31}, 0, C::Any, "rdtsc"},
    {"ret", F::ops_none, E::Fixed, 1, {0xC3}, 0, C::Any, "ret"},
    // x87. The "d" mnemonics take 64-bit memory operands and are the "f" ones otherwise;
    // the operand-less arithmetic forms pop onto st(1).
    {"fadd", F::ops_none, E::Fixed, 2, {0xDE, 0xC1}, 0, C::Any, "faddp st(1),st"},
    {"fadd", F::ops_sti, E::FpuStack, 2, {0xD8, 0xC0}, 0, C::Any, "fadd st,{st}"},
    {"fadd", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xC0}, 0, C::Any, "fadd st,{st}"},
    {"fadd", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xC0}, 0, C::Any, "fadd {st},st"},
    {"fadd", F::ops_m, E::ExtRm, 1, {0xD8}, 0, C::Any, "fadd {a:r}"},
    {"fsub", F::ops_none, E::Fixed, 2, {0xDE, 0xE9}, 0, C::Any, "fsubp st(1),st"},
    {"fsub", F::ops_sti, E::FpuStack, 2, {0xD8, 0xE0}, 0, C::Any, "fsub st,{st}"},
    {"fsub", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xE0}, 0, C::Any, "fsub st,{st}"},
    {"fsub", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xE8}, 0, C::Any, "fsub {st},st"},
    {"fsub", F::ops_m, E::ExtRm, 1, {0xD8}, 4, C::Any, "fsub {a:r}"},
    {"fsubr", F::ops_none, E::Fixed, 2, {0xDE, 0xE1}, 0, C::Any, "fsubrp st(1),st"},
    {"fsubr", F::ops_sti, E::FpuStack, 2, {0xD8, 0xE8}, 0, C::Any, "fsubr st,{st}"},
    {"fsubr", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xE8}, 0, C::Any, "fsubr st,{st}"},
    {"fsubr", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xE0}, 0, C::Any, "fsubr {st},st"},
    {"fsubr", F::ops_m, E::ExtRm, 1, {0xD8}, 5, C::Any, "fsubr {a:r}"},
    {"fmul", F::ops_none, E::Fixed, 2, {0xDE, 0xC9}, 0, C::Any, "fmulp st(1),st"},
    {"fmul", F::ops_sti, E::FpuStack, 2, {0xD8, 0xC8}, 0, C::Any, "fmul st,{st}"},
    {"fmul", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xC8}, 0, C::Any, "fmul st,{st}"},
    {"fmul", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xC8}, 0, C::Any, "fmul {st},st"},
    {"fmul", F::ops_m, E::ExtRm, 1, {0xD8}, 1, C::Any, "fmul {a:r}"},
    {"fdiv", F::ops_none, E::Fixed, 2, {0xDE, 0xF9}, 0, C::Any, "fdivp st(1),st"},
    {"fdiv", F::ops_sti, E::FpuStack, 2, {0xD8, 0xF0}, 0, C::Any, "fdiv st,{st}"},
    {"fdiv", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xF0}, 0, C::Any, "fdiv st,{st}"},
    {"fdiv", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xF8}, 0, C::Any, "fdiv {st},st"},
    {"fdiv", F::ops_m, E::ExtRm, 1, {0xD8}, 6, C::Any, "fdiv {a:r}"},
    {"fdivr", F::ops_none, E::Fixed, 2, {0xDE, 0xF1}, 0, C::Any, "fdivrp st(1),st"},
    {"fdivr", F::ops_sti, E::FpuStack, 2, {0xD8, 0xF8}, 0, C::Any, "fdivr st,{st}"},
    {"fdivr", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xF8}, 0, C::Any, "fdivr st,{st}"},
    {"fdivr", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xF0}, 0, C::Any, "fdivr {st},st"},
    {"fdivr", F::ops_m, E::ExtRm, 1, {0xD8}, 7, C::Any, "fdivr {a:r}"},
    {"dfadd", F::ops_none, E::Fixed, 2, {0xDE, 0xC1}, 0, C::Any, "faddp st(1),st"},
    {"dfadd", F::ops_sti, E::FpuStack, 2, {0xD8, 0xC0}, 0, C::Any, "fadd st,{st}"},
    {"dfadd", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xC0}, 0, C::Any, "fadd st,{st}"},
    {"dfadd", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xC0}, 0, C::Any, "fadd {st},st"},
    {"dfadd", F::ops_m, E::ExtRm, 1, {0xDC}, 0, C::Any, "fadd {a:q}"},
    {"dfsub", F::ops_none, E::Fixed, 2, {0xDE, 0xE9}, 0, C::Any, "fsubp st(1),st"},
    {"dfsub", F::ops_sti, E::FpuStack, 2, {0xD8, 0xE0}, 0, C::Any, "fsub st,{st}"},
    {"dfsub", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xE0}, 0, C::Any, "fsub st,{st}"},
    {"dfsub", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xE8}, 0, C::Any, "fsub {st},st"},
    {"dfsub", F::ops_m, E::ExtRm, 1, {0xDC}, 4, C::Any, "fsub {a:q}"},
    {"dfsubr", F::ops_none, E::Fixed, 2, {0xDE, 0xE1}, 0, C::Any, "fsubrp st(1),st"},
    {"dfsubr", F::ops_sti, E::FpuStack, 2, {0xD8, 0xE8}, 0, C::Any, "fsubr st,{st}"},
    {"dfsubr", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xE8}, 0, C::Any, "fsubr st,{st}"},
    {"dfsubr", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xE0}, 0, C::Any, "fsubr {st},st"},
    {"dfsubr", F::ops_m, E::ExtRm, 1, {0xDC}, 5, C::Any, "fsubr {a:q}"},
    {"dfmul", F::ops_none, E::Fixed, 2, {0xDE, 0xC9}, 0, C::Any, "fmulp st(1),st"},
    {"dfmul", F::ops_sti, E::FpuStack, 2, {0xD8, 0xC8}, 0, C::Any, "fmul st,{st}"},
    {"dfmul", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xC8}, 0, C::Any, "fmul st,{st}"},
    {"dfmul", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xC8}, 0, C::Any, "fmul {st},st"},
    {"dfmul", F::ops_m, E::ExtRm, 1, {0xDC}, 1, C::Any, "fmul {a:q}"},
    {"dfdiv", F::ops_none, E::Fixed, 2, {0xDE, 0xF9}, 0, C::Any, "fdivp st(1),st"},
    {"dfdiv", F::ops_sti, E::FpuStack, 2, {0xD8, 0xF0}, 0, C::Any, "fdiv st,{st}"},
    {"dfdiv", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xF0}, 0, C::Any, "fdiv st,{st}"},
    {"dfdiv", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xF8}, 0, C::Any, "fdiv {st},st"},
    {"dfdiv", F::ops_m, E::ExtRm, 1, {0xDC}, 6, C::Any, "fdiv {a:q}"},
    {"dfdivr", F::ops_none, E::Fixed, 2, {0xDE, 0xF1}, 0, C::Any, "fdivrp st(1),st"},
    {"dfdivr", F::ops_sti, E::FpuStack, 2, {0xD8, 0xF8}, 0, C::Any, "fdivr st,{st}"},
    {"dfdivr", F::ops_st0_sti, E::FpuStack, 2, {0xD8, 0xF8}, 0, C::Any, "fdivr st,{st}"},
    {"dfdivr", F::ops_sti_st0, E::FpuStack, 2, {0xDC, 0xF0}, 0, C::Any, "fdivr {st},st"},
    {"dfdivr", F::ops_m, E::ExtRm, 1, {0xDC}, 7, C::Any, "fdivr {a:q}"},
    {"faddp", F::ops_none, E::Fixed, 2, {0xDE, 0xC1}, 0, C::Any, "faddp st(1),st"},
    {"faddp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xC0}, 0, C::Any, "faddp {st},st"},
    {"fsubp", F::ops_none, E::Fixed, 2, {0xDE, 0xE9}, 0, C::Any, "fsubp st(1),st"},
    {"fsubp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xE8}, 0, C::Any, "fsubp {st},st"},
    {"fsubrp", F::ops_none, E::Fixed, 2, {0xDE, 0xE1}, 0, C::Any, "fsubrp st(1),st"},
    {"fsubrp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xE0}, 0, C::Any, "fsubrp {st},st"},
    {"fmulp", F::ops_none, E::Fixed, 2, {0xDE, 0xC9}, 0, C::Any, "fmulp st(1),st"},
    {"fmulp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xC8}, 0, C::Any, "fmulp {st},st"},
    {"fdivp", F::ops_none, E::Fixed, 2, {0xDE, 0xF9}, 0, C::Any, "fdivp st(1),st"},
    {"fdivp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xF8}, 0, C::Any, "fdivp {st},st"},
    {"fdivrp", F::ops_none, E::Fixed, 2, {0xDE, 0xF1}, 0, C::Any, "fdivrp st(1),st"},
    {"fdivrp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xF0}, 0, C::Any, "fdivrp {st},st"},
    {"dfaddp", F::ops_none, E::Fixed, 2, {0xDE, 0xC1}, 0, C::Any, "faddp st(1),st"},
    {"dfaddp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xC0}, 0, C::Any, "faddp {st},st"},
    {"dfsubp", F::ops_none, E::Fixed, 2, {0xDE, 0xE9}, 0, C::Any, "fsubp st(1),st"},
    {"dfsubp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xE8}, 0, C::Any, "fsubp {st},st"},
    {"dfsubrp", F::ops_none, E::Fixed, 2, {0xDE, 0xE1}, 0, C::Any, "fsubrp st(1),st"},
    {"dfsubrp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xE0}, 0, C::Any, "fsubrp {st},st"},
    {"dfmulp", F::ops_none, E::Fixed, 2, {0xDE, 0xC9}, 0, C::Any, "fmulp st(1),st"},
    {"dfmulp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xC8}, 0, C::Any, "fmulp {st},st"},
    {"dfdivp", F::ops_none, E::Fixed, 2, {0xDE, 0xF9}, 0, C::Any, "fdivp st(1),st"},
    {"dfdivp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xF8}, 0, C::Any, "fdivp {st},st"},
    {"dfdivrp", F::ops_none, E::Fixed, 2, {0xDE, 0xF1}, 0, C::Any, "fdivrp st(1),st"},
    {"dfdivrp", F::ops_sti_st0, E::FpuStack, 2, {0xDE, 0xF0}, 0, C::Any, "fdivrp {st},st"},
    {"fld", F::ops_sti, E::FpuStack, 2, {0xD9, 0xC0}, 0, C::Any, "fld {st}"},
    {"fld", F::ops_m, E::ExtRm, 1, {0xD9}, 0, C::Any, "fld {a:r}"},
    {"fst", F::ops_sti, E::FpuStack, 2, {0xDD, 0xD0}, 0, C::Any, "fst {st}"},
    {"fst", F::ops_m, E::ExtRm, 1, {0xD9}, 2, C::Any, "fst {a:r}"},
    {"fstp", F::ops_sti, E::FpuStack, 2, {0xDD, 0xD8}, 0, C::Any, "fstp {st}"},
    {"fstp", F::ops_m, E::ExtRm, 1, {0xD9}, 3, C::Any, "fstp {a:r}"},
    {"dfld", F::ops_sti, E::FpuStack, 2, {0xD9, 0xC0}, 0, C::Any, "fld {st}"},
    {"dfld", F::ops_m, E::ExtRm, 1, {0xDD}, 0, C::Any, "fld {a:q}"},
    {"dfst", F::ops_sti, E::FpuStack, 2, {0xDD, 0xD0}, 0, C::Any, "fst {st}"},
    {"dfst", F::ops_m, E::ExtRm, 1, {0xDD}, 2, C::Any, "fst {a:q}"},
    {"dfstp", F::ops_sti, E::FpuStack, 2, {0xDD, 0xD8}, 0, C::Any, "fstp {st}"},
    {"dfstp", F::ops_m, E::ExtRm, 1, {0xDD}, 3, C::Any, "fstp {a:q}"},
    {"fxch", F::ops_none, E::Fixed, 2, {0xD9, 0xC9}, 0, C::Any, "fxch st(1)"},
    {"fxch", F::ops_sti, E::FpuStack, 2, {0xD9, 0xC8}, 0, C::Any, "fxch {st}"},
    {"fcomi", F::ops_sti, E::FpuStack, 2, {0xDB, 0xF0}, 0, C::Any, "fcomi st,{st}"},
    {"fcomi", F::ops_st0_sti, E::FpuStack, 2, {0xDB, 0xF0}, 0, C::Any, "fcomi st,{st}"},
    {"fcomip", F::ops_sti, E::FpuStack, 2, {0xDF, 0xF0}, 0, C::Any, "fcomip st,{st}"},
    {"fcomip", F::ops_st0_sti, E::FpuStack, 2, {0xDF, 0xF0}, 0, C::Any, "fcomip st,{st}"},
    {"fucomi", F::ops_sti, E::FpuStack, 2, {0xDB, 0xE8}, 0, C::Any, "fucomi st,{st}"},
    {"fucomi", F::ops_st0_sti, E::FpuStack, 2, {0xDB, 0xE8}, 0, C::Any, "fucomi st,{st}"},
    {"fucomip", F::ops_sti, E::FpuStack, 2, {0xDF, 0xE8}, 0, C::Any, "fucomip st,{st}"},
    {"fucomip", F::ops_st0_sti, E::FpuStack, 2, {0xDF, 0xE8}, 0, C::Any, "fucomip st,{st}"},
    {"fiadd", F::ops_m, E::ExtRm, 1, {0xDA}, 0, C::Any, "fiadd {a:r}"},
    {"fisub", F::ops_m, E::ExtRm, 1, {0xDA}, 4, C::Any, "fisub {a:r}"},
    {"fisubr", F::ops_m, E::ExtRm, 1, {0xDA}, 5, C::Any, "fisubr {a:r}"},
    {"fimul", F::ops_m, E::ExtRm, 1, {0xDA}, 1, C::Any, "fimul {a:r}"},
    {"fidiv", F::ops_m, E::ExtRm, 1, {0xDA}, 6, C::Any, "fidiv {a:r}"},
    {"fidivr", F::ops_m, E::ExtRm, 1, {0xDA}, 7, C::Any, "fidivr {a:r}"},
    {"fild", F::ops_m, E::ExtRm, 1, {0xDB}, 0, C::Any, "fild {a:r}"},
    {"fist", F::ops_m, E::ExtRm, 1, {0xDB}, 2, C::Any, "fist {a:r}"},
    {"fistp", F::ops_m, E::ExtRm, 1, {0xDB}, 3, C::Any, "fistp {a:r}"},
    {"fisttp", F::ops_m, E::ExtRm, 1, {0xDB}, 1, C::Any, "fisttp {a:r}"},
    {"f2xm1", F::ops_none, E::Fixed, 2, {0xD9, 0xF0}, 0, C::Any, "f2xm1"},
    {"fcos", F::ops_none, E::Fixed, 2, {0xD9, 0xFF}, 0, C::Any, "fcos"},
    {"fld1", F::ops_none, E::Fixed, 2, {0xD9, 0xE8}, 0, C::Any, "fld1"},
    {"fldl2e", F::ops_none, E::Fixed, 2, {0xD9, 0xEA}, 0, C::Any, "fldl2e"},
    {"fldl2t", F::ops_none, E::Fixed, 2, {0xD9, 0xE9}, 0, C::Any, "fldl2t"},
    {"fldlg2", F::ops_none, E::Fixed, 2, {0xD9, 0xEC}, 0, C::Any, "fldlg2"},
    {"fldln2", F::ops_none, E::Fixed, 2, {0xD9, 0xED}, 0, C::Any, "fldln2"},
    {"fldpi", F::ops_none, E::Fixed, 2, {0xD9, 0xEB}, 0, C::Any, "fldpi"},
    {"fldz", F::ops_none, E::Fixed, 2, {0xD9, 0xEE}, 0, C::Any, "fldz"},
    {"fprem", F::ops_none, E::Fixed, 2, {0xD9, 0xF8}, 0, C::Any, "fprem"},
    {"fprem1", F::ops_none, E::Fixed, 2, {0xD9, 0xF5}, 0, C::Any, "fprem1"},
    {"fptan", F::ops_none, E::Fixed, 2, {0xD9, 0xF2}, 0, C::Any, "fptan"},
    {"frndint", F::ops_none, E::Fixed, 2, {0xD9, 0xFC}, 0, C::Any, "frndint"},
    {"fscale", F::ops_none, E::Fixed, 2, {0xD9, 0xFD}, 0, C::Any, "fscale"},
    {"fsin", F::ops_none, E::Fixed, 2, {0xD9, 0xFE}, 0, C::Any, "fsin"},
    {"fsincos", F::ops_none, E::Fixed, 2, {0xD9, 0xFB}, 0, C::Any, "fsincos"},
    {"fsqrt", F::ops_none, E::Fixed, 2, {0xD9, 0xFA}, 0, C::Any, "fsqrt"},
    {"fxtract", F::ops_none, E::Fixed, 2, {0xD9, 0xF4}, 0, C::Any, "fxtract"},
    {"fyl2x", F::ops_none, E::Fixed, 2, {0xD9, 0xF1}, 0, C::Any, "fyl2x"},
    {"fyl2xp1", F::ops_none, E::Fixed, 2, {0xD9, 0xF9}, 0, C::Any, "fyl2xp1"},
    // SSE and SSE2, packed and scalar.
    {"addps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x58}, 0, C::Any, "addps {a:x},{b:x}"},
    {"addpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x58}, 0, C::Any, "addpd {a:x},{b:x}"},
    {"subps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x5C}, 0, C::Any, "subps {a:x},{b:x}"},
    {"subpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x5C}, 0, C::Any, "subpd {a:x},{b:x}"},
    {"mulps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x59}, 0, C::Any, "mulps {a:x},{b:x}"},
    {"mulpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x59}, 0, C::Any, "mulpd {a:x},{b:x}"},
    {"divps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x5E}, 0, C::Any, "divps {a:x},{b:x}"},
    {"divpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x5E}, 0, C::Any, "divpd {a:x},{b:x}"},
    {"minps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x5D}, 0, C::Any, "minps {a:x},{b:x}"},
    {"minpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x5D}, 0, C::Any, "minpd {a:x},{b:x}"},
    {"maxps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x5F}, 0, C::Any, "maxps {a:x},{b:x}"},
    {"maxpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x5F}, 0, C::Any, "maxpd {a:x},{b:x}"},
    {"sqrtps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x51}, 0, C::Any, "sqrtps {a:x},{b:x}"},
    {"sqrtpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x51}, 0, C::Any, "sqrtpd {a:x},{b:x}"},
    {"rcpps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x53}, 0, C::Any, "rcpps {a:x},{b:x}"},
    {"andps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x54}, 0, C::Any, "andps {a:x},{b:x}"},
    {"andpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x54}, 0, C::Any, "andpd {a:x},{b:x}"},
    {"andnps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x55}, 0, C::Any, "andnps {a:x},{b:x}"},
    {"andnpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x55}, 0, C::Any, "andnpd {a:x},{b:x}"},
    {"orps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x56}, 0, C::Any, "orps {a:x},{b:x}"},
    {"orpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x56}, 0, C::Any, "orpd {a:x},{b:x}"},
    {"xorps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x57}, 0, C::Any, "xorps {a:x},{b:x}"},
    {"xorpd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x57}, 0, C::Any, "xorpd {a:x},{b:x}"},
    {"unpcklps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x14}, 0, C::Any, "unpcklps {a:x},{b:x}"},
    {"unpckhps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x15}, 0, C::Any, "unpckhps {a:x},{b:x}"},
    {"cmpeqps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 0, C::Any, "cmpeqps {a:x},{b:x}"},
    {"cmpltps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 1, C::Any, "cmpltps {a:x},{b:x}"},
    {"cmpleps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 2, C::Any, "cmpleps {a:x},{b:x}"},
    {"cmpneqps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 4, C::Any, "cmpneqps {a:x},{b:x}"},
    {"cmpnltps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 5, C::Any, "cmpnltps {a:x},{b:x}"},
    {"cmpnleps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 6, C::Any, "cmpnleps {a:x},{b:x}"},
    {"cmpordps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 7, C::Any, "cmpordps {a:x},{b:x}"},
    {"cmpunordps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 3, C::Any, "cmpunordps {a:x},{b:x}"},
    {"cmpgtps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 6, C::Any, "cmpnleps {a:x},{b:x}"},
    {"cmpgteps", F::ops_xmm_xmmm, E::RegRmPredicate, 2, {0x0F, 0xC2}, 5, C::Any, "cmpnltps {a:x},{b:x}"},
    {"cmpeqpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 0, C::Any, "cmpeqpd {a:x},{b:x}"},
    {"cmpltpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 1, C::Any, "cmpltpd {a:x},{b:x}"},
    {"cmplepd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 2, C::Any, "cmplepd {a:x},{b:x}"},
    {"cmpneqpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 4, C::Any, "cmpneqpd {a:x},{b:x}"},
    {"cmpnltpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 5, C::Any, "cmpnltpd {a:x},{b:x}"},
    {"cmpnlepd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 6, C::Any, "cmpnlepd {a:x},{b:x}"},
    {"cmpordpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 7, C::Any, "cmpordpd {a:x},{b:x}"},
    {"cmpunordpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 3, C::Any, "cmpunordpd {a:x},{b:x}"},
    {"cmpgtpd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 6, C::Any, "cmpnlepd {a:x},{b:x}"},
    {"cmpgtepd", F::ops_xmm_xmmm, E::RegRmPredicate, 3, {0x66, 0x0F, 0xC2}, 5, C::Any, "cmpnltpd {a:x},{b:x}"},
    {"cmpps", F::ops_xmm_xmmm_pred, E::RegRmImm8, 2, {0x0F, 0xC2}, 0, C::Any, "cmp{p}ps {a:x},{b:x}"},
    {"cmppd", F::ops_xmm_xmmm_pred, E::RegRmImm8, 3, {0x66, 0x0F, 0xC2}, 0, C::Any, "cmp{p}pd {a:x},{b:x}"},
    {"comis", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x2F}, 0, C::Any, "comiss {a:x},{b:s}"},
    {"comid", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x2F}, 0, C::Any, "comisd {a:x},{b:l}"},
    {"ucomis", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x2E}, 0, C::Any, "ucomiss {a:x},{b:s}"},
    {"ucomid", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x2E}, 0, C::Any, "ucomisd {a:x},{b:l}"},
    {"cvtdq2ps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x5B}, 0, C::Any, "cvtdq2ps {a:x},{b:x}"},
    {"cvtdq2pd", F::ops_xmm_xmmm, E::RegRm, 3, {0xF3, 0x0F, 0xE6}, 0, C::Any, "cvtdq2pd {a:x},{b:l}"},
    {"cvtps2dq", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x5B}, 0, C::Any, "cvtps2dq {a:x},{b:x}"},
    {"cvtpd2dq", F::ops_xmm_xmmm, E::RegRm, 3, {0xF2, 0x0F, 0xE6}, 0, C::Any, "cvtpd2dq {a:x},{b:x}"},
    {"cvttps2dq", F::ops_xmm_xmmm, E::RegRm, 3, {0xF3, 0x0F, 0x5B}, 0, C::Any, "cvttps2dq {a:x},{b:x}"},
    {"cvttpd2dq", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xE6}, 0, C::Any, "cvttpd2dq {a:x},{b:x}"},
    {"cvtps2pd", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x5A}, 0, C::Any, "cvtps2pd {a:x},{b:l}"},
    {"cvtpd2ps", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x5A}, 0, C::Any, "cvtpd2ps {a:x},{b:x}"},
    {"cvtss2sd", F::ops_xmm_xmmm, E::RegRm, 3, {0xF3, 0x0F, 0x5A}, 0, C::Any, "cvtss2sd {a:x},{b:s}"},
    {"cvtsd2ss", F::ops_xmm_xmmm, E::RegRm, 3, {0xF2, 0x0F, 0x5A}, 0, C::Any, "cvtsd2ss {a:x},{b:l}"},
    {"cvtsi2ss", F::ops_xmm_rm32, E::RegRm, 3, {0xF3, 0x0F, 0x2A}, 0, C::Any, "cvtsi2ss {a:x},{b:r}"},
    {"cvtsi2sd", F::ops_xmm_rm32, E::RegRm, 3, {0xF2, 0x0F, 0x2A}, 0, C::Any, "cvtsi2sd {a:x},{b:r}"},
    {"cvtss2si", F::ops_r32_xmmm, E::RegRm, 3, {0xF3, 0x0F, 0x2D}, 0, C::Any, "cvtss2si {a:r},{b:s}"},
    {"cvttss2si", F::ops_r32_xmmm, E::RegRm, 3, {0xF3, 0x0F, 0x2C}, 0, C::Any, "cvttss2si {a:r},{b:s}"},
    {"cvtsd2si", F::ops_r32_xmmm, E::RegRm, 3, {0xF2, 0x0F, 0x2D}, 0, C::Any, "cvtsd2si {a:r},{b:l}"},
    {"cvttsd2si", F::ops_r32_xmmm, E::RegRm, 3, {0xF2, 0x0F, 0x2C}, 0, C::Any, "cvttsd2si {a:r},{b:l}"},
    {"paddd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xFE}, 0, C::Any, "paddd {a:x},{b:x}"},
    {"psubd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xFA}, 0, C::Any, "psubd {a:x},{b:x}"},
    {"pmuludq", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xF4}, 0, C::Any, "pmuludq {a:x},{b:x}"},
    {"pand", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xDB}, 0, C::Any, "pand {a:x},{b:x}"},
    {"pandn", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xDF}, 0, C::Any, "pandn {a:x},{b:x}"},
    {"por", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xEB}, 0, C::Any, "por {a:x},{b:x}"},
    {"pxor", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xEF}, 0, C::Any, "pxor {a:x},{b:x}"},
    {"pcmpeqd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x76}, 0, C::Any, "pcmpeqd {a:x},{b:x}"},
    {"pcmpgtd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x66}, 0, C::Any, "pcmpgtd {a:x},{b:x}"},
    {"pslld", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xF2}, 0, C::Any, "pslld {a:x},{b:x}"},
    {"pslld", F::ops_xmm_imm8, E::ExtRmImm8, 3, {0x66, 0x0F, 0x72}, 6, C::Any, "pslld {a:x},{i}"},
    {"psrld", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xD2}, 0, C::Any, "psrld {a:x},{b:x}"},
    {"psrld", F::ops_xmm_imm8, E::ExtRmImm8, 3, {0x66, 0x0F, 0x72}, 2, C::Any, "psrld {a:x},{i}"},
    {"psrad", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0xE2}, 0, C::Any, "psrad {a:x},{b:x}"},
    {"psrad", F::ops_xmm_imm8, E::ExtRmImm8, 3, {0x66, 0x0F, 0x72}, 4, C::Any, "psrad {a:x},{i}"},
    {"shufps", F::ops_xmm_xmmm_imm8, E::RegRmImm8, 2, {0x0F, 0xC6}, 0, C::Any, "shufps {a:x},{b:x},{i}"},
    {"shufpd", F::ops_xmm_xmmm_imm8, E::RegRmImm8, 3, {0x66, 0x0F, 0xC6}, 0, C::Any, "shufpd {a:x},{b:x},{i}"},
    {"movaps", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x28}, 0, C::Any, "movaps {a:x},{b:x}"},
    {"movaps", F::ops_xmmm_xmm, E::RmReg, 2, {0x0F, 0x29}, 0, C::Any, "movaps {a:x},{b:x}"},
    {"movapd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x28}, 0, C::Any, "movapd {a:x},{b:x}"},
    {"movapd", F::ops_xmmm_xmm, E::RmReg, 3, {0x66, 0x0F, 0x29}, 0, C::Any, "movapd {a:x},{b:x}"},
    {"movups", F::ops_xmm_xmmm, E::RegRm, 2, {0x0F, 0x10}, 0, C::Any, "movups {a:x},{b:x}"},
    {"movups", F::ops_xmmm_xmm, E::RmReg, 2, {0x0F, 0x11}, 0, C::Any, "movups {a:x},{b:x}"},
    {"movupd", F::ops_xmm_xmmm, E::RegRm, 3, {0x66, 0x0F, 0x10}, 0, C::Any, "movupd {a:x},{b:x}"},
    {"movupd", F::ops_xmmm_xmm, E::RmReg, 3, {0x66, 0x0F, 0x11}, 0, C::Any, "movupd {a:x},{b:x}"},
    {"movss", F::ops_xmm_xmmm, E::RegRm, 3, {0xF3, 0x0F, 0x10}, 0, C::Any, "movss {a:x},{b:s}"},
    {"movss", F::ops_xmmm_xmm, E::RmReg, 3, {0xF3, 0x0F, 0x11}, 0, C::Any, "movss {a:s},{b:x}"},
    {"movsd", F::ops_xmm_xmmm, E::RegRm, 3, {0xF2, 0x0F, 0x10}, 0, C::Any, "movsd {a:x},{b:l}"},
    {"movsd", F::ops_m_xmm, E::RmReg, 3, {0xF2, 0x0F, 0x11}, 0, C::Any, "movsd {a:l},{b:x}"},
    {"movhps", F::ops_xmm_m, E::RegRm, 2, {0x0F, 0x16}, 0, C::Any, "movhps {a:x},{b:l}"},
    {"movhps", F::ops_m_xmm, E::RmReg, 2, {0x0F, 0x17}, 0, C::Any, "movhps {a:l},{b:x}"},
    {"movhpd", F::ops_xmm_m, E::RegRm, 3, {0x66, 0x0F, 0x16}, 0, C::Any, "movhpd {a:x},{b:l}"},
    {"movhpd", F::ops_m_xmm, E::RmReg, 3, {0x66, 0x0F, 0x17}, 0, C::Any, "movhpd {a:l},{b:x}"},
    {"movlps", F::ops_xmm_m, E::RegRm, 2, {0x0F, 0x12}, 0, C::Any, "movlps {a:x},{b:l}"},
    {"movlps", F::ops_m_xmm, E::RmReg, 2, {0x0F, 0x13}, 0, C::Any, "movlps {a:l},{b:x}"},
    {"movlpd", F::ops_xmm_m, E::RegRm, 3, {0x66, 0x0F, 0x12}, 0, C::Any, "movlpd {a:x},{b:l}"},
    {"movlpd", F::ops_m_xmm, E::RmReg, 3, {0x66, 0x0F, 0x13}, 0, C::Any, "movlpd {a:l},{b:x}"},
    {"movhlps", F::ops_xmm_xmm, E::RegRm, 2, {0x0F, 0x12}, 0, C::Any, "movhlps {a:x},{b:x}"},
    {"movlhps", F::ops_xmm_xmm, E::RegRm, 2, {0x0F, 0x16}, 0, C::Any, "movlhps {a:x},{b:x}"},
    {"movd", F::ops_xmm_rm32, E::RegRm, 3, {0x66, 0x0F, 0x6E}, 0, C::Any, "movd {a:x},{b:r}"},
    {"movd", F::ops_rm32_xmm, E::RmReg, 3, {0x66, 0x0F, 0x7E}, 0, C::Any, "movd {a:r},{b:x}"},
};

// Indexed directly by the numeric value of an AsmForm, so the order here must be the order of the
// enumerators, from ops_none at index 0 to ops_rmx_rx at 35. A new form needs its name at the
// position it has in the enum; put elsewhere, it would shift the names of the forms in between and
// no lookup would fail.
const char* const kFormNames[] = {
    "ops_none", "ops_r32_rm32", "ops_rm32_r32", "ops_rm32_cl", "ops_cl_rm32", "ops_r32_imm",
    "ops_rm32_imm8", "ops_rm32_imm", "ops_r32_rm32_imm", "ops_xmm_xmm", "ops_xmm_m",
    "ops_xmm_xmmm", "ops_m_xmm", "ops_rm32_xmm", "ops_xmm_rm32", "ops_xmmm_xmm", "ops_r32_xmmm",
    "ops_xmm_imm8", "ops_xmm_xmmm_pred", "ops_xmm_xmmm_imm8", "ops_st0_sti", "ops_sti_st0",
    "ops_sti", "ops_m", "ops_rm32", "ops_imm", "ops_label", "ops_rm32_64", "ops_r64_rm64",
    "ops_rm64_r64", "ops_r64_imm64", "ops_rm64_imm", "ops_r64_rm32", "ops_rmx_imm", "ops_rx_rmx",
    "ops_rmx_rx",
};
// Compares lengths only: a form added without a name stops the build, but two swapped names pass.
// It works although the array is not constexpr, because std::size needs the array's type and not
// its contents.
static_assert(std::size(kFormNames) == size_t(AsmForm::Count));

// The same scheme for AsmEncoding, 15 names from Fixed at index 0 to FpuStack at 14. The strings
// repeat the spelling that the table rows use after E::, but nothing ties them to the identifiers,
// so a renamed enumerator has to be renamed here by hand.
const char* const kEncodingNames[] = {
    "Fixed", "RegRm", "RmReg", "ExtRm", "ExtRmImm8", "ExtRmImm32", "RegRmImm8", "RegRmImm32",
    "RegRegImm32", "RegRmPredicate", "RegInOpcodeImm64", "PushPop", "OpImm32", "OpLabel",
    "FpuStack",
};
// Without this check an encoding added at the end of the enum would compile and GetAsmEncodingName
// would answer the empty text for it.
static_assert(std::size(kEncodingNames) == size_t(AsmEncoding::Count));

// Mnemonic to its run of rows, built once on first use. Every statement looks its first
// word up here, so a word is packed into two machine words (its characters, zero beyond
// its end: no word character is zero), hashed from them, and found by open addressing
// with one comparison of the packed words for each probe.
class MnemonicIndex {
public:
    // Walks the table once with two pointers: first stays at the start of the current run while
    // row moves on, and the run is entered when row reaches its last member. This depends on the
    // rows of a mnemonic being adjacent. A mnemonic split into two runs would be entered twice
    // under one key, and Find would return only the run entered first.
    constexpr MnemonicIndex()
    {
        // The first run is "add". Its four rows precede the first "or" row, so first stays at
        // index 0 while row goes from 0 to 3, and the span entered covers rows 0 to 3.
        const AsmInstruction* first = std::begin(kInstructions);
        // The last run, the two movd rows, is entered inside the loop by the end test below, so no
        // step is needed after the loop.
        for (const AsmInstruction* row = first; row != std::end(kInstructions); ++row) {
            // The end test stands first so that row[1] is not read behind the last row; in a
            // constant expression such a read would fail the build. The mnemonics are compared as
            // string_view, by all their characters: "cmova" followed by "cmovae" ends a run, and
            // so does "sal" followed by "shl", although those two encode alike.
            const bool last = row + 1 == std::end(kInstructions) ||
                              std::string_view(row[1].mnemonic) != row->mnemonic;
            // Only the last row of a run makes an entry, so a mnemonic takes one slot however many
            // rows it has: the eleven mov rows use one, as does the single cdq row.
            if (last) {
                // The span ends one past row, which makes the last row part of the run. It points
                // into kInstructions itself and not into a copy, so the row order, which is the
                // order of trial, reaches the caller unchanged.
                Enter(first->mnemonic, std::span<const AsmInstruction>(first, row + 1));
                // The next run starts right after this one, so no row is left outside a run. After
                // the last row this is the end pointer, which is not dereferenced because the loop
                // stops there.
                first = row + 1;
            }
        }
    }

    // Passes the word's own length as the readable count, which promises nothing about the memory
    // behind the word. The plain packer is therefore used unless the word is exactly kLongest
    // characters long, where reading kLongest characters still stays inside it.
    std::span<const AsmInstruction> Find(std::string_view word) const { return Find(word, word.size()); }

    // The same, where `readable` characters from the word's start may be read (its own
    // and those of the text after it).
    [[gnu::always_inline]] std::span<const AsmInstruction> Find(std::string_view word, size_t readable) const
    {
        // A word longer than kLongest does not fit in a key, and an empty one has no character to
        // set its key apart from that of a free entry. Enter refuses the same two cases, so this
        // test hides no mnemonic of the table. The caller sees an empty span, as for an unknown
        // word.
        if (word.empty() || word.size() > AsmPackedWord::kLongest)
            return {};
        // OfText is chosen only when kLongest characters from the word's start may be read, so it
        // may touch the text after the word; Of covers words close to the end of the text. The
        // keys in the index were made by Of, so both must give the same key for the same word. For
        // "add" followed by " eax", the blank and the register must leave no trace in the key, or
        // the lookup would miss.
        const AsmPackedWord key =
            readable >= AsmPackedWord::kLongest ? AsmPackedWord::OfText(word) : AsmPackedWord::Of(word);
        // Linear probing from the key's home slot, the same walk that Enter took when it placed
        // the entry. The mask wraps the index: after slot 1023 comes 1024 & 1023, which is 0. The
        // loop has no bound of its own; it ends because the mnemonics fill less than a quarter of
        // the slots, so a free one is always met.
        for (size_t i = Slot(key);; i = (i + 1) & kMask) {
            const Entry& entry = m_entries[i];
            // The whole key is compared because different mnemonics may share a home slot or lie
            // in each other's probe path. Testing for a hit before testing for a free entry lets a
            // known word in its home slot be found with a single comparison.
            if (entry.key == key)
                return std::span<const AsmInstruction>(entry.rows, entry.count);
            // A free entry ends the search, because Enter would have put the word here had it been
            // in the table. This holds only while entries are never removed. For an unknown word
            // with home slot 7, where 7 and 8 are taken and 9 is free, the search makes three
            // probes and answers an empty span.
            if (entry.count == 0)
                return {};
        }
    }

private:
    // Sets the array length and the wrap of the probe, and has to fit the shift in Slot. The spare
    // room keeps probe paths short. Enlarging it to 2048 needs the shift lowered from 54 to 53, or
    // all home slots would stay in the lower half.
    static constexpr size_t kSize = 1024; // a power of two, over four times the mnemonics
    // Ten one bits, so an & with it equals the remainder by 1024. That works only for a power of
    // two: a size of 1000 would give the mask 999, which has zero bits inside, and some slots
    // could never be reached.
    static constexpr size_t kMask = kSize - 1;

    // The slot of one mnemonic. It does not own the rows: the pointer and the count rebuild the
    // span that Find returns, starting at the run's first row in kInstructions.
    struct Entry {
        // The packed word itself is kept and not just its hash, so a match is settled without a
        // look at the mnemonic's text in the table.
        AsmPackedWord key; // no word character is zero: a free entry's key is no word's
        const AsmInstruction* rows = nullptr;
        // Doubles as the mark of a taken slot, which is why Enter refuses an empty run: stored
        // with count 0 it would look free, could be overwritten by a later mnemonic and would stop
        // searches too early.
        size_t count = 0; // 0: a free entry
    };

    // The home slot of a key, 0 to 1023. Enter and Find both start from it, so they agree by
    // construction, and a changed hash takes effect for both when the index is next compiled.
    static constexpr size_t Slot(const AsmPackedWord& key)
    {
        // Folds both halves of the word into one 64-bit value. Multiplying the high half first
        // keeps two words with swapped halves from cancelling to the same value; when the high
        // half is zero, the low half alone decides. Unsigned products wrap modulo 2 to the 64th,
        // which is well defined and allowed in a constant expression.
        const uint64_t h = (key.low ^ (key.high * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
        // Keeps the top ten bits, since 64 - 54 = 10. The lowest ten bits of a product depend only
        // on the lowest ten bits of its factors and would ignore most characters, while the top
        // bits are reached by all of them. With 1024 slots the shifted value is already in range;
        // the mask would matter only for a smaller kSize.
        return size_t(h >> 54) & kMask;
    }

    // Places one run in the first free slot from its key's home slot on. It does not look for an
    // equal key, so each mnemonic must be offered once. Only the constructor calls it, so the
    // index does not change once built.
    constexpr void Enter(std::string_view mnemonic, std::span<const AsmInstruction> rows)
    {
        // A throw cannot be part of a constant expression, so for the constexpr kMnemonics
        // reaching it fails the build instead of raising an exception at run time. This turns a
        // mnemonic that Find would reject as empty or too long into a compile error.
        if (mnemonic.empty() || mnemonic.size() > AsmPackedWord::kLongest || rows.empty())
            throw "a mnemonic the index cannot hold";
        // Of and not OfText, because nothing is known to be readable behind a mnemonic literal,
        // and a read past its end would not be a constant expression.
        const AsmPackedWord key = AsmPackedWord::Of(mnemonic);
        size_t i = Slot(key);
        // Steps over slots taken by earlier mnemonics. With home slot 5, and 5 and 6 taken, the
        // entry goes to 7, and Find later passes 5 and 6 in the same way. Of two mnemonics that
        // collide, the one earlier in the table therefore lies nearer its home. On a full array
        // this loop would not end, so kSize must stay above the number of mnemonics.
        while (m_entries[i].count != 0)
            i = (i + 1) & kMask;
        // The count stored here is at least 1 thanks to the test above, so this write also marks
        // the slot as taken.
        m_entries[i] = {key, rows.data(), rows.size()};
    }

    // The empty braces initialise all 1024 entries before the constructor's body runs, with null
    // rows and count 0. Enter reads the count of slots that nothing has written yet, and Find
    // compares the keys of free slots, so both rely on these starting values.
    std::array<Entry, kSize> m_entries{};
};

// Built while compiling: nothing to construct or guard at run time.
constexpr MnemonicIndex kMnemonics;

} // namespace

// All rows in table order. As an example of a row, sub with an immediate has one opcode byte,
// 0x81, and the number 5, which x86 expects in the reg field of the ModRM byte to tell sub from
// the others under 0x81, such as add with 0 and cmp with 7. The text at a row's end uses the
// standard spelling and may differ from the mnemonic: the dfadd rows say fadd or faddp, and jc
// says jb.
std::span<const AsmInstruction> GetAsmInstructionTable()
{
    // The array converts to a span that carries its length, so the count follows the table by
    // itself and no row is copied.
    return kInstructions;
}

// Answers the run of a mnemonic, or an empty span for an unknown, empty or overlong word. The run
// is not filtered by code width: "mov" gives eleven rows, some for C::Code64 and some for
// C::Code32, and choosing among them is left to the caller.
std::span<const AsmInstruction> FindAsmMnemonic(std::string_view mnemonic)
{
    // This Find claims no readable character beyond the word, so the view may end where its buffer
    // ends and needs no terminating zero.
    return kMnemonics.Find(mnemonic);
}

// Looks up a word that stands inside a longer text: first to end is the word, and last is the end
// of the text. The rows found are those FindAsmMnemonic gives for the same word; the extra bound
// only tells how far the packer may read. It requires first <= end <= last in one buffer, because
// both differences become unsigned sizes and a negative one would turn huge.
std::span<const AsmInstruction> FindAsmMnemonicIn(const char* first, const char* end, const char* last)
{
    // For the text "add eax,1;" with first at its start, end - first is 3 and last - first is 10:
    // the word is "add" and ten characters may be read. Once fewer than kLongest characters
    // remain, Find falls back to the packer that needs only the word.
    return kMnemonics.Find(std::string_view(first, size_t(end - first)), size_t(last - first));
}

// The result is a string literal: it lives as long as the program and must not be freed. A value
// outside the enum gives an empty text and not null, so the result can be printed without a test.
const char* GetAsmFormName(AsmForm form)
{
    // The conversion to size_t makes one comparison enough, since a negative value would become a
    // very large one and fail it too. Index 35 is the last that reads the array; AsmForm::Count,
    // which is 36, gives the empty text.
    return size_t(form) < std::size(kFormNames) ? kFormNames[size_t(form)] : "";
}

// Keeps the same promises as GetAsmFormName: a literal the caller does not own, and an empty text
// for a value without a name.
const char* GetAsmEncodingName(AsmEncoding encoding)
{
    // The bound comes from the array itself, so the index cannot leave it: 14 gives "FpuStack",
    // and 15, the value of AsmEncoding::Count, gives the empty text.
    return size_t(encoding) < std::size(kEncodingNames) ? kEncodingNames[size_t(encoding)] : "";
}
