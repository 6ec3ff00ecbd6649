/*
 * Turns a parse into one string, so that two parses can be compared by comparing text. The grammar
 * calls these methods in place of the ones in CAsmBase, and each appends one entry to a shared
 * log. Most do nothing else, while the few that later parsing depends on run the base version
 * first and then log. The log grows until its user clears it, which has to happen after any setup
 * calls.
 */
#pragma once
// An action set of the assembler grammar that logs every action it receives, with the
// matched text, in the order they fire.
#include "codegen/asm/text/CAsmBase.h"

#include <string>

class CAsmRecorder : public CAsmBase<CAsmRecorder> {
public:
    using Base = CAsmBase<CAsmRecorder>;
    std::string log;

    // One entry is the name, the matched text in brackets and a space, so "ret" matched as a
    // mnemonic gives "OnMnemonic(ret) ". An empty range, even a pair of null pointers, gives empty
    // brackets.
    void Log(const char* name, Iter first, Iter last)
    {
        log += name;
        log += '(';
        log.append(first, last);
        log += ") ";
    }
// The method's own name becomes the entry's name through #name. No base version is called, so a
// base action added to this list stops having its effect here.
#define LOGGED(name) \
    void name(Iter first, Iter last) { Log(#name, first, last); }
    LOGGED(OnInactiveStatement)
    LOGGED(OnStage)
    LOGGED(OnLabelName)
    LOGGED(OnLabelDefinition)
    LOGGED(OnMnemonic)
    LOGGED(OnInstructionStart)
    LOGGED(OnFirstRegister)
    LOGGED(OnSecondRegister)
    LOGGED(OnFpuRegister)
    LOGGED(OnImmediate)
    LOGGED(OnImmediateConstant)
    LOGGED(OnLabelReference)
    LOGGED(OnKnownVariable)
    LOGGED(OnUnknownName)
    LOGGED(OnOperandSymbol)
    LOGGED(OnAddressStart)
    LOGGED(OnBaseRegister)
    LOGGED(OnIndexRegister)
    LOGGED(OnScale)
    LOGGED(OnByteDisplacement)
    LOGGED(OnDisplacement)
    LOGGED(OnTableName)
    LOGGED(OnConnectorKind)
    LOGGED(OnTypeKeyword)
    LOGGED(OnDeclaredName)
    LOGGED(OnConstantName)
    LOGGED(OnArraySize)
    LOGGED(OnInitialValue)
    LOGGED(OnInitialLane0)
    LOGGED(OnInitialLane1)
    LOGGED(OnInitialLane2)
    LOGGED(OnInitialLane3)
    LOGGED(OnRandKeyword)
    LOGGED(OnRandomMin)
    LOGGED(OnRandomMax)
    LOGGED(OnRandomInit)
    LOGGED(DeclareFloat)
    LOGGED(DeclareDouble)
    LOGGED(DeclareInt)
    LOGGED(DeclareBool)
    LOGGED(DeclareFloatArray)
    LOGGED(DeclareDoubleArray)
    LOGGED(DeclareIntArray)
    LOGGED(DeclareBoolArray)
    LOGGED(DeclareInput)
    LOGGED(DeclareOutput)
    LOGGED(DeclareArrayInput)
    LOGGED(DeclareMemRef)
    LOGGED(DeclareMemArrayRef)
#undef LOGGED
    void OnStageNumber(char c) { log += std::string("OnStageNumber(") + c + ") "; }
    void OnStackIndex(char c) { log += std::string("OnStackIndex(") + c + ") "; }
    // Logs the chosen table row, not the matched text, so picking another form of the same
    // mnemonic shows up as a difference.
    void OnInstruction(const AsmInstruction& row, Iter, Iter)
    {
        log += std::string("OnInstruction(") + row.mnemonic + "," + GetAsmFormName(row.form) + ") ";
    }
    void OnCompatibilityDirective(Iter first, Iter last)
    {
        Base::OnCompatibilityDirective(first, last);
        Log("OnCompatibilityDirective", first, last);
    }
    // The mask reaches the base but not the log: two directives with equal text and different
    // masks log alike.
    void OnTargetDirective(Iter first, Iter last, int mask)
    {
        Base::OnTargetDirective(first, last, mask);
        Log("OnTargetDirective", first, last);
    }
    void OnProgramStart(Iter first, Iter last)
    {
        Base::OnProgramStart(first, last);
        Log("OnProgramStart", first, last);
    }
    // The base call enters the name, so later text can find it as a known variable.
    void AddVariableName(Iter first, Iter last)
    {
        Base::AddVariableName(first, last);
        Log("AddVariableName", first, last);
    }
};
