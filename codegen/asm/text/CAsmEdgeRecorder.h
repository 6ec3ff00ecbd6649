#pragma once
// Builds the edge records of an image's sections (CodeEdges.h) while the assembler
// writes them: the aligned loads each section begins with, and what the reload pass
// knows about the registers where the section's code ends.
#include "codegen/asm/image/CodeEdges.h"
#include "codegen/asm/text/AsmInstructionTable.h"
#include "codegen/asm/text/CAsmOperandState.h"
#include "codegen/asm/text/CAsmReloadPass.h"

#include <array>

class CCodeImage;

class CAsmEdgeRecorder {
public:
    // A new assembly into `image`: a section that is still empty may begin with loads.
    void Begin(const CCodeImage& image);
    // The instruction of `row` went into `section` as the bytes [start, end), encoded
    // from `encoded` (null: dropped by the pass, which has already applied it). While
    // the section has had nothing but aligned loads, an aligned load the pass now knows
    // the slot of joins them; anything else ends them.
    // In line: it runs for every instruction, and most sections end their loads soon.
    void OnInstruction(const CAsmReloadPass& pass, const CCodeImage& image, const AsmInstruction& row,
                       const CAsmOperandState* encoded, int section, int start, int end)
    {
        if (m_next[Index(section)] != kClosed && start != end)
            AddLeadingLoad(pass, image, row, encoded, section, start, end);
        if (encoded && start != end && m_edges[Index(section)].seeThrough)
            AddEffect(image, row, *encoded, m_edges[Index(section)]);
    }
    // Code may jump to this point of `section`, or the text leaves it: no load after it
    // leads the section.
    void EndLeadingLoads(int section)
    {
        m_next[Index(section)] = kClosed;
        m_edges[Index(section)].heldKnown = 0;
    }
    // The code of `section` ends here for now: what the pass knows is its end record.
    void MarkEnd(const CAsmReloadPass& pass, const CCodeImage& image, int section);
    // Hands the records to the image.
    void End(CCodeImage& image);
    // Records nothing for the image being assembled (the pass is off).
    void Abandon() { m_abandoned = true; }

private:
    static constexpr int kClosed = -1;
    static size_t Index(int section) { return size_t(section) & 3u; }
    static bool IsAlignedLoad(const AsmInstruction& row, const CAsmOperandState& ops);
    // Adds what the instruction may change to the section's record (CodeEdges::seeThrough).
    static void AddEffect(const CCodeImage& image, const AsmInstruction& row, const CAsmOperandState& ops,
                          CodeEdges& edges);
    static bool AddWrite(const CCodeImage& image, const CAsmOperand& operand, CodeEdges& edges);
    static bool NameSlot(const CCodeImage& image, const CAsmOperand& operand, CodeEdgeSlot* slot);
    static void Hold(CodeEdges& edges, int reg, const CodeEdgeSlot& slot);
    static void WriteXmm(CodeEdges& edges, int reg);
    void AddLeadingLoad(const CAsmReloadPass& pass, const CCodeImage& image, const AsmInstruction& row,
                        const CAsmOperandState* encoded, int section, int start, int end);

    std::array<CodeEdges, 4> m_edges;
    // Where the next leading load of each section must begin; kClosed once they ended.
    std::array<int, 4> m_next{};
    bool m_abandoned = false;
};
