#pragma once
// What the assembler makes of one text: machine code in four sections, the variables
// the code declares or uses, the connectors the text declares and the places where the
// code holds a named external address. Section 0 is the init code; sections 2, 1 and 3,
// in that order, the per-sample code (the text's stages 1, 2 and 3).
//
// The user of an image places every variable in the data block (SetVariableAddress),
// binds the external names it provides (BindExternal) and copies the sections it needs;
// patching can be repeated, each call writing the fields anew from the records.
#include "codegen/asm/image/AsmNameIndex.h"
#include "codegen/asm/image/CCodeBytes.h"
#include "codegen/asm/image/CVar.h"
#include "codegen/asm/image/CodeEdges.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CString.h"
#include "platform/win/WinTypes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The target of the deliverable: 1 = 32-bit x86, 2 = x86-64.
constexpr int kAsmBuildTarget = sizeof(void*) == 8 ? 2 : 1;
// The file version the current stored form belongs to.
constexpr int kCodeImageFileVersion = 157;
constexpr int kCodeImageSectionCount = 4;

// The section a stage of the text writes to: stage 1 runs first in every sample and
// lives in section 2, stage 2 (the default) in section 1.
constexpr int AsmStageSection(int stage)
{
    return stage == 1 ? 2 : stage == 2 ? 1 : stage;
}

// Whether a 32-bit field of x86-64 code can stand for `address` as an absolute address:
// the processor sign-extends the field to 64 bits.
constexpr bool IsReachableAbsolute32(int64_t address)
{
    return address >= INT32_MIN && address <= INT32_MAX;
}

class CCodeImage {
public:
    // A connector the text declares: its name and connector type.
    struct ConnectorDecl {
        CString name;
        int type = 0;
    };
    // A field that holds a named external address (plus addend).
    struct Relocation {
        CString name;
        bool wide = false; // 64 bits, else 32
        int section = 0;
        int offset = 0;    // of the field in its section
        int addend = 0;
    };

    CCodeImage();
    CCodeImage(const CCodeImage&) = delete;
    CCodeImage& operator=(const CCodeImage&) = delete;
    ~CCodeImage();

    // Everything emptied; current section 1, the build's target, not failed.
    void Reset();

    // n clamped to 0..3.
    void SetSection(int n);
    // Room in the current section, while it is still empty, for the code of a text of
    // `textLength` characters, so that a long text's code is not copied at every growth
    // of the section. Only the room changes, never the bytes.
    void ReserveCodeForText(size_t textLength);
    int GetSection() const { return m_currentSection; }
    void EmitByte(BYTE value) { m_current->push_back(value); }
    void EmitDword(uint32_t value) { EmitLittleEndian<4>(value); }
    void EmitQword(uint64_t value) { EmitLittleEndian<8>(value); }
    // Overwrites a 32-bit field inside a section; false when it does not lie wholly in it.
    bool WriteDword(int section, int offset, uint32_t value);

    // Records a 32-bit (64-bit) field for the external name at the current position and
    // emits the present value: a wave table's address + addend, or the bare addend.
    void AddRelocation(const CString& name, int addend);
    void AddRelocation64(const CString& name, int addend);
    // The same 32-bit field where the caller has already looked up the name's wave table
    // (GetWaveTableAddress(name)).
    void AddRelocation(const CString& name, int addend, const void* address);
    // Emits the 32-bit displacement of a memory operand that names `name`: a use of the
    // variable of that name (created as a predefined constant or a zero float variable
    // when there is none), or the final value of a predefined offset.
    void AddSymbolUse(const CString& name, int addend);
    // The same for a variable of this image that the caller has already found by name.
    void AddVariableUse(CVar& var, int addend)
    {
        BYTE* field = CodeRoom(4);
        CommitCode(AddVariableUseAt(var, field, addend));
    }

    // For the encoders, which write an instruction at once: room for `count` bytes at the
    // end of the current section, written through the pointer and taken in by
    // CommitCode(where the writing ended). Any other call that adds to the section comes
    // only after the commit.
    BYTE* CodeRoom(int count) { return m_current->Room(size_t(count)); }
    void CommitCode(const BYTE* end) { m_current->Commit(end); }
    // The same room and commit on the current section's bytes themselves, for an encoder
    // that writes a whole instruction; the section stays current meanwhile.
    CCodeBytes& CurrentSectionBytes() { return *m_current; }
    // A use of `var` (found in this image by name) whose 32-bit field starts at `field`,
    // inside the current section's room; writes the field's zero and returns its end. In
    // line, as the encoders call it for nearly every memory operand.
    [[gnu::always_inline]] BYTE* AddVariableUseAt(CVar& var, BYTE* field, int addend)
    {
        // Found in this image since it was last reset or loaded.
        assert(FindVariable(var.GetName()) == &var);
        const CCodeBytes& code = *m_current;
        var.AddUse(int32_t(field - code.data()), addend, m_currentSection);
        std::fill_n(field, 4, BYTE(0));
        return field + 4;
    }

    CVar* FindVariable(const CString& name) const;
    // The same for a name as it stands in a text.
    CVar* FindVariableNamed(std::string_view name) const;
    void AddVariable(std::unique_ptr<CVar> var);
    int GetVariableCount() const { return int(m_variables.size()); }
    CVar* GetVariable(int index) const;
    // The index GetVariable knows `var` by; -1 for a variable of another image.
    int IndexOfVariable(const CVar* var) const;
    // Sets the variable's data offset and writes offset + addend into every use.
    void SetVariableAddress(const CString& name, int offset);
    // Writes address + addend into every relocation of that name. A 32-bit field of an
    // x86-64 image that cannot reach its address is left as it is and the image is
    // marked failed, so that no code with a wild address runs; false then.
    bool BindExternal(const CString& name, uint64_t address);

    void AddInputRecord(const CString& name, int type);
    void AddOutputRecord(const CString& name, int type);
    const std::vector<ConnectorDecl>& GetInputs() const { return m_inputs; }
    const std::vector<ConnectorDecl>& GetOutputs() const { return m_outputs; }
    const std::vector<Relocation>& GetRelocations() const { return m_relocations; }

    // Copies section n into the buffer (the caller provides room); 0 for a bad section.
    int CopySection(BYTE* buffer, int n) const;
    const BYTE* GetSectionData(int n) const;
    int GetSectionSize(int n) const;

    // The edges of section n's code (CodeEdges.h); none recorded for a bad section.
    const CodeEdges& GetEdges(int n) const;
    void SetEdges(int n, const CodeEdges& edges);
    // The data offset a slot of the edge records stands for; false where it names no
    // variable of this image.
    bool EdgeSlotOffset(const CodeEdgeSlot& slot, int64_t* offset) const;

    int GetTargetMask() const { return m_targetMask; }
    void SetTargetMask(int mask) { m_targetMask = mask; }
    bool IsFailed() const { return m_failed; }
    void SetFailed(bool failed) { m_failed = failed; }
    // Whether the code carries nothing from one sample to the next, so that its lanes may
    // hold four consecutive samples. Nothing stored keeps it: its author says so (the
    // translator), or for an image read from a file the reading of its machine code
    // (StoredCodeCarry.h).
    bool CarriesNothing() const { return m_carriesNothing; }
    void SetCarriesNothing(bool carriesNothing) { m_carriesNothing = carriesNothing; }
    // The same code's form for a pass of four consecutive samples, one a lane, where it
    // differs (code that reads or writes samples where they lie outside the data block);
    // null where this form serves both. Its owner keeps it as long as this image, and
    // neither a clone nor the stored form takes it.
    const CCodeImage* GetFourSampleForm() const { return m_fourSampleForm; }
    void SetFourSampleForm(const CCodeImage* form) { m_fourSampleForm = form; }

    // Sections, declarations, variables, relocations and whether the code carries
    // nothing; the copy has the defaults for current section, target and failed flag.
    std::unique_ptr<CCodeImage> Clone() const;
    // The text listing of inputs, outputs, variables and the bytes of every stage.
    CString Dump() const;

    // The current stored form.
    void Save(CArchive& ar) const;
    // Reads the form of file version `version` and binds the wave tables it names. A
    // use or relocation outside its section is dropped, never patched, and the image is
    // then marked failed so that its user assembles the text again.
    void Load(CArchive& ar, int version);

private:
    CCodeBytes* Section(int n);
    const CCodeBytes* Section(int n) const;
    void AddRelocationField(const CString& name, int addend, bool wide, const void* address);
    // The low kBytes bytes of value (at most 8), lowest first, at the current position.
    template <int kBytes> void EmitLittleEndian(uint64_t value)
    {
        // The value's own low bytes, so that they go in as one store.
        static_assert(std::endian::native == std::endian::little && kBytes > 0 && kBytes <= 8);
        BYTE* field = CodeRoom(kBytes);
        __builtin_memcpy(field, &value, kBytes);
        CommitCode(field + kBytes);
    }
    // The size of the section that is being written.
    int CurrentSectionSize() const { return int(m_current->size()); }
    void WriteField(int section, int offset, uint64_t value, int bytes);
    void LoadRelocations(CArchive& ar, int version);
    void DropRecordsOutsideSections();
    bool FitsStoredCounts() const;

    std::vector<std::unique_ptr<CVar>> m_variables;
    // Every operand that names a variable looks it up: the first variable of each name.
    AsmNameIndex<CVar*> m_variableIndex;
    std::vector<ConnectorDecl> m_inputs;
    std::vector<ConnectorDecl> m_outputs;
    std::vector<Relocation> m_relocations;
    int m_currentSection = 1;
    std::array<CCodeBytes, kCodeImageSectionCount> m_sections;
    // In memory only: never saved, none after a load.
    std::array<CodeEdges, kCodeImageSectionCount> m_edges;
    // The section m_currentSection names: every instruction writes there.
    CCodeBytes* m_current = &m_sections[1];
    int m_targetMask = kAsmBuildTarget;
    bool m_failed = false;
    bool m_carriesNothing = false;
    const CCodeImage* m_fourSampleForm = nullptr;
};
