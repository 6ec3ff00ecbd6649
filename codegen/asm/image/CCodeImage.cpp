/*
 * Holds assembled code in numbered sections, together with its connectors, its variables and the
 * records of fields that depend on addresses. While assembling, fields are appended to the current
 * section and each is recorded by section and offset. Once an address is known, SetVariableAddress
 * or BindExternal overwrites the recorded fields in place. Save and Load must agree on one order
 * of fields, and Load also accepts older layouts by version. After reading, it drops records that
 * point outside their section and then binds the wave tables again, since stored addresses belong
 * to the process that saved them.
 */
#include "codegen/asm/image/CCodeImage.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/AsmPredefinedNames.h"
#include "codegen/asm/image/CVarScalar.h"
#include "codegen/asm/image/WaveTables.h"
#include "platform/win/Crt.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr size_t kSectionRoom = 1024;
// A text's code is seldom more bytes than a quarter of its characters: an instruction's
// text, with its mnemonic, operands, blanks and line end, is several times its bytes.
constexpr size_t kTextCharactersPerCodeByte = 4;
constexpr size_t kFirstRelocationRoom = 16;
// A text that uses the wave tables uses them often: the records, whose names move with
// them, are moved about a third as often as with doubling.
constexpr size_t kRelocationGrowth = 4;
// Older files store a removed poly type under this number.
constexpr int kOldPolyType = 26;
// Versions at which parts of the stored form appeared.
constexpr int kTargetMaskVersion = 154;
constexpr int kSectionZeroVersion = 37;
constexpr int kSecondTableListVersion = 92;
constexpr int kTableIdRelocationVersion = 141;
constexpr int kNamedRelocationVersion = 143;
// The stored counts' widths.
constexpr size_t kMaxStoredConnectors = 255;
// The count is stored as a signed SHORT, so one more would read back negative and Load would
// create no variables.
constexpr size_t kMaxStoredVariables = 32767;

// Appends nothing beyond what the stream delivers: a count of 100000 is read as 65536 and then
// 34464 bytes. A short read leaves the bytes that did arrive and throws; a negative count throws
// before anything is read.
void ReadBytes(CArchive& ar, CCodeBytes& bytes, int32_t count)
{
    if (count < 0)
        throw CArchiveException(CArchiveException::badSchema);
    // In steps, so that a count beyond the stream's end fails before much is allocated.
    constexpr size_t step = 1 << 16;
    size_t done = 0;
    while (done < size_t(count)) {
        const size_t n = std::min(step, size_t(count) - done);
        bytes.resize(done + n);
        const size_t got = ar.Read(bytes.data() + done, UINT(n));
        done += got;
        if (got != n) {
            bytes.resize(done); // keep what was read, nothing more
            throw CArchiveException(CArchiveException::endOfFile);
        }
    }
}

// The count is one byte, so connectors past the 255th are left out; Save marks such an image
// through FitsStoredCounts.
void SaveConnectors(CArchive& ar, const std::vector<CCodeImage::ConnectorDecl>& list)
{
    const size_t count = std::min(list.size(), kMaxStoredConnectors);
    ar << BYTE(count);
    for (size_t i = 0; i < count; ++i)
        ar << BYTE(list[i].type) << list[i].name;
}

void LoadConnectors(CArchive& ar, std::vector<CCodeImage::ConnectorDecl>& list)
{
    BYTE count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        BYTE type = 0;
        CCodeImage::ConnectorDecl decl;
        ar >> type >> decl.name;
        decl.type = type == kOldPolyType ? int(ctPoly) : int(type);
        list.push_back(decl);
    }
}

// The view borrows the string's characters, so it is good only while that string lives unchanged.
std::string_view NameView(const CString& name)
{
    return std::string_view(name.GetString(), size_t(name.GetLength()));
}

void DumpConnectors(CString& text, const std::vector<CCodeImage::ConnectorDecl>& list)
{
    for (const CCodeImage::ConnectorDecl& decl : list)
        text.AppendFormat("type=%d name=%s\r\n", decl.type, decl.name.GetString());
}

} // namespace

CCodeImage::CCodeImage()
{
    for (CCodeBytes& section : m_sections)
        section.reserve(kSectionRoom);
}

CCodeImage::~CCodeImage() = default;

// Brings the image back to its starting state, with section 1 current. The variable index holds
// plain pointers to the objects released just before, so both must always be emptied together.
// Sections keep the room they have grown to.
void CCodeImage::Reset()
{
    m_variables.clear();
    m_variableIndex.Clear();
    m_inputs.clear();
    m_outputs.clear();
    m_relocations.clear();
    for (CCodeBytes& section : m_sections) {
        section.clear();
        section.reserve(kSectionRoom);
    }
    m_currentSection = 1;
    m_current = &m_sections[1];
    m_targetMask = kAsmBuildTarget;
    m_failed = false;
}

CCodeBytes* CCodeImage::Section(int n)
{
    return n >= 0 && n < kCodeImageSectionCount ? &m_sections[size_t(n)] : nullptr;
}

const CCodeBytes* CCodeImage::Section(int n) const
{
    return n >= 0 && n < kCodeImageSectionCount ? &m_sections[size_t(n)] : nullptr;
}

// An out-of-range number is clamped to the nearest section, unlike Section, which answers null, so
// m_current always points at a real section.
void CCodeImage::SetSection(int n)
{
    m_currentSection = std::clamp(n, 0, kCodeImageSectionCount - 1);
    m_current = &m_sections[size_t(m_currentSection)];
}

// Makes room once, while the section is still empty: a text of 8000 characters reserves 2000
// bytes. Below 4096 characters the room every section starts with already suffices.
void CCodeImage::ReserveCodeForText(size_t textLength)
{
    CCodeBytes& code = *m_current;
    if (code.empty())
        code.reserve(textLength / kTextCharactersPerCodeByte);
}

// Writes the low `bytes` bytes of the value, lowest first: 0x11223344 becomes 44 33 22 11. It only
// overwrites existing bytes and never lengthens a section; a 4-byte field at offset 10 needs a
// size of at least 14.
void CCodeImage::WriteField(int section, int offset, uint64_t value, int bytes)
{
    CCodeBytes* code = Section(section);
    if (!code || offset < 0 || size_t(offset) + size_t(bytes) > code->size())
        return; // a record outside its section is never patched
    for (int i = 0; i < bytes; ++i)
        (*code)[size_t(offset + i)] = BYTE(value >> (8 * i));
}

// Makes the same range check as WriteField, which skips silently, so that the caller learns
// whether the value was written.
bool CCodeImage::WriteDword(int section, int offset, uint32_t value)
{
    const CCodeBytes* code = Section(section);
    if (!code || offset < 0 || size_t(offset) + 4 > code->size())
        return false;
    WriteField(section, offset, value, 4);
    return true;
}

// Appends a 4- or 8-byte field to the current section and records where it stands, so that
// BindExternal can patch it later. With a null address the field holds just the addend until then.
void CCodeImage::AddRelocationField(const CString& name, int addend, bool wide, const void* address)
{
    if (m_relocations.size() == m_relocations.capacity()) {
        // Growing moves the records, and the name may be one of theirs.
        const CString kept(name);
        // The reserve leaves free room, so the repeated call takes the other path and cannot
        // recurse further. Below, emplace_back therefore moves no records, and a `name` that
        // belongs to one of them stays valid.
        m_relocations.reserve(std::max(kFirstRelocationRoom, m_relocations.capacity() * kRelocationGrowth));
        AddRelocationField(kept, addend, wide, address);
        return;
    }
    // Filled in place: a record made first and moved in would copy the name twice.
    Relocation& record = m_relocations.emplace_back();
    record.name = name;
    record.wide = wide;
    record.section = m_currentSection;
    // Taken before the field is emitted, so it is the offset of the field's first byte.
    record.offset = CurrentSectionSize();
    record.addend = addend;
    const uint64_t value = uint64_t(uintptr_t(address)) + uint64_t(int64_t(addend));
    if (wide)
        EmitQword(value);
    else
        EmitDword(uint32_t(value));
}

void CCodeImage::AddRelocation(const CString& name, int addend)
{
    AddRelocationField(name, addend, false, GetWaveTableAddress(name));
}

void CCodeImage::AddRelocation(const CString& name, int addend, const void* address)
{
    AddRelocationField(name, addend, false, address);
}

void CCodeImage::AddRelocation64(const CString& name, int addend)
{
    AddRelocationField(name, addend, true, GetWaveTableAddress(name));
}

// Emits the field for a name used as an operand. The image's own variables are looked up first, so
// a declared variable hides a predefined name. Constants become variables only on first use: the
// first "_PI" creates one, and the next finds it in the index.
void CCodeImage::AddSymbolUse(const CString& name, int addend)
{
    CVar* var = FindVariable(name);
    if (!var) {
        const int predefined = GetPredefinedOffset(name);
        if (predefined >= 0) {
            // A fixed field of the data block: final, the addend is not added.
            EmitDword(uint32_t(predefined));
            // No use is recorded, so SetVariableAddress never changes this field.
            return;
        }
        std::unique_ptr<CVar> created;
        if (const AsmPredefinedConstant* constant = FindPredefinedConstant(name)) {
            const double v = constant->value;
            if (constant->isDouble)
                created = std::make_unique<CVarDouble>(name, v, v, v, v);
            else
                created = std::make_unique<CVarFloat>(name, float(v), float(v), float(v), float(v));
        } else {
            // A name the text uses without declaring it is a zero float variable.
            created = std::make_unique<CVarFloat>(name);
        }
        // Taken before ownership moves into the list; the object itself stays where it is.
        var = created.get();
        AddVariable(std::move(created));
    }
    AddVariableUse(*var, addend);
}

CVar* CCodeImage::FindVariable(const CString& name) const
{
    return FindVariableNamed(NameView(name));
}

CVar* CCodeImage::FindVariableNamed(std::string_view name) const
{
    CVar* const* var = m_variableIndex.Find(name);
    return var ? *var : nullptr;
}

// m_variables owns the objects and the index only points at them. Growing the list moves the
// owning pointers, not the variables, so the indexed pointers stay good. The index entry comes
// first because the move below empties `var`.
void CCodeImage::AddVariable(std::unique_ptr<CVar> var)
{
    // A later variable of the same name is kept but never found, as in the list.
    m_variableIndex.Insert(NameView(var->GetName()), var.get());
    m_variables.push_back(std::move(var));
}

CVar* CCodeImage::GetVariable(int index) const
{
    if (index < 0 || index >= GetVariableCount())
        return nullptr;
    return m_variables[size_t(index)].get();
}

// Places a variable in the data block and patches all its recorded uses. Each field is computed
// afresh as offset + addend, so the address may be set again: offset 256 with addend -16 writes
// 240. An unknown name changes nothing.
void CCodeImage::SetVariableAddress(const CString& name, int offset)
{
    CVar* var = FindVariable(name);
    if (!var)
        return;
    var->SetDataOffset(offset);
    for (int i = 0; i < var->GetUseCount(); ++i) {
        const CVarUse* use = var->GetUse(i);
        WriteField(use->section, use->offset, uint32_t(offset) + uint32_t(use->addend), 4);
    }
}

// Patches every record of this name with address + addend, computed afresh, so binding again
// replaces the earlier address. True also when no record has the name.
bool CCodeImage::BindExternal(const CString& name, uint64_t address)
{
    bool bound = true;
    for (const Relocation& r : m_relocations) {
        if (r.name.GetLength() != name.GetLength() ||
            std::memcmp(r.name.GetString(), name.GetString(), size_t(name.GetLength())) != 0)
            continue;
        const uint64_t value = address + uint64_t(int64_t(r.addend));
        // A 4-byte field can't hold every address of a target with mask bit 2. An unreachable one
        // is left as it was and fails the image, while the remaining records are still patched.
        if (!r.wide && (m_targetMask & 2) && !IsReachableAbsolute32(int64_t(value))) {
            bound = false;
            continue;
        }
        WriteField(r.section, r.offset, value, r.wide ? 8 : 4);
    }
    if (!bound)
        m_failed = true;
    return bound;
}

void CCodeImage::AddInputRecord(const CString& name, int type)
{
    m_inputs.push_back(ConnectorDecl{name, type});
}

void CCodeImage::AddOutputRecord(const CString& name, int type)
{
    m_outputs.push_back(ConnectorDecl{name, type});
}

// Nothing limits the copy, so the buffer must hold at least GetSectionSize(n) bytes. An unknown
// section copies nothing and answers 0.
int CCodeImage::CopySection(BYTE* buffer, int n) const
{
    const CCodeBytes* code = Section(n);
    if (!code)
        return 0;
    if (!code->empty())
        std::memcpy(buffer, code->data(), code->size());
    return int(code->size());
}

// The pointer goes stale as soon as the section has to grow, since its bytes then move to a new
// block.
const BYTE* CCodeImage::GetSectionData(int n) const
{
    const CCodeBytes* code = Section(n);
    return code ? code->data() : nullptr;
}

int CCodeImage::GetSectionSize(int n) const
{
    const CCodeBytes* code = Section(n);
    return code ? int(code->size()) : 0;
}

std::unique_ptr<CCodeImage> CCodeImage::Clone() const
{
    auto copy = std::make_unique<CCodeImage>();
    for (int n = 0; n < kCodeImageSectionCount; ++n)
        copy->m_sections[size_t(n)] = m_sections[size_t(n)];
    copy->m_inputs = m_inputs;
    copy->m_outputs = m_outputs;
    // Cloned variables go through AddVariable so that the copy's index points at its own objects.
    // The order is kept, so among equal names the same one is found.
    for (const std::unique_ptr<CVar>& var : m_variables)
        copy->AddVariable(var->Clone());
    copy->m_relocations = m_relocations;
    copy->m_carriesNothing = m_carriesNothing;
    return copy;
}

CString CCodeImage::Dump() const
{
    CString text("----- inputs -----\r\n");
    DumpConnectors(text, m_inputs);
    text += "----- outputs -----\r\n";
    DumpConnectors(text, m_outputs);
    text += "----- vars -----\r\n";
    for (const std::unique_ptr<CVar>& var : m_variables)
        text += var->PrintDeclaration() + var->PrintUses();
    for (int stage = 0; stage < 4; ++stage) {
        const CCodeBytes& code = m_sections[size_t(AsmStageSection(stage))];
        text.AppendFormat("\r\n----- stage%d -----", stage);
        text.AppendFormat("\r\nsize=%d", int(code.size()));
        std::string listing;
        // Room for three characters a byte and up to eight for the head of each line of ten: line
        // break, three or four digits and two dashes. It is an estimate; the string grows if it
        // falls short.
        listing.reserve(code.size() * 3 + code.size() / 10 * 8);
        for (size_t n = 0; n < code.size(); ++n) {
            if (n % 10 == 0)
                listing += crt::Format("\r\n%.3d--", int(n));
            const char digits[] = "0123456789ABCDEF";
            listing += digits[code[n] >> 4];
            listing += digits[code[n] & 15];
            listing += ' ';
        }
        text += listing.c_str();
    }
    return text;
}

// Tells whether Save can write the lists in full: at most 255 inputs, 255 outputs and 32767
// variables, with no variable over its own limit of stored uses.
bool CCodeImage::FitsStoredCounts() const
{
    if (m_inputs.size() > kMaxStoredConnectors || m_outputs.size() > kMaxStoredConnectors ||
        m_variables.size() > kMaxStoredVariables)
        return false;
    return std::all_of(m_variables.begin(), m_variables.end(), [](const auto& var) {
        return var->GetUseCount() <= CVar::kMaxStoredUses;
    });
}

// Writes the newest layout only. The order here is the one Load reads, so a change to either needs
// the same change in the other, with a version check in Load for files already stored.
void CCodeImage::Save(CArchive& ar) const
{
    // An image whose lists outgrow the stored counts is written cut short with target
    // mask 0, which no reader runs: it assembles the text again instead.
    ar << BYTE(FitsStoredCounts() ? m_targetMask : 0);
    SaveConnectors(ar, m_inputs);
    SaveConnectors(ar, m_outputs);
    const size_t count = std::min(m_variables.size(), kMaxStoredVariables);
    ar << SHORT(count);
    for (size_t i = 0; i < count; ++i)
        m_variables[i]->Save(ar);
    for (const CCodeBytes& code : m_sections) {
        ar << INT(code.size());
        if (!code.empty())
            ar.Write(code.data(), UINT(code.size()));
    }
    ar << INT(m_relocations.size());
    for (const Relocation& r : m_relocations)
        ar << r.name << BYTE(r.wide ? 1 : 0) << BYTE(r.section) << INT(r.offset) << INT(r.addend);
}

// Replaces the image's whole content. A short stream, a negative size or an unknown variable type
// throws and leaves the image partly filled. Files older than version 154 carry no target mask and
// keep the one Reset sets.
void CCodeImage::Load(CArchive& ar, int version)
{
    Reset();
    if (version >= kTargetMaskVersion) {
        BYTE mask = 0;
        ar >> mask;
        m_targetMask = mask;
    }
    LoadConnectors(ar, m_inputs);
    LoadConnectors(ar, m_outputs);
    SHORT variables = 0;
    ar >> variables;
    for (int i = 0; i < variables; ++i) {
        BYTE code = 0;
        ar >> code;
        // The type byte is read here, ahead of the variable's own data, because it decides which
        // class reads the rest.
        std::unique_ptr<CVar> var = CreateVarOfType(code);
        if (!var)
            throw std::runtime_error("Missing Loader for VarType");
        var->Load(ar, version);
        AddVariable(std::move(var));
    }
    // Files older than version 37 begin with section 1; section 0 then stays empty from Reset.
    for (int n = version >= kSectionZeroVersion ? 0 : 1; n < kCodeImageSectionCount; ++n) {
        INT size = 0;
        ar >> size;
        CCodeBytes& code = m_sections[size_t(n)];
        code.clear();
        ReadBytes(ar, code, size);
    }
    LoadRelocations(ar, version);
    // Must wait until the sections are read, because their sizes decide which records stay, and
    // comes before the binding so that only fields inside their sections are patched.
    DropRecordsOutsideSections();

    // BindExternal patches all records of a name in one pass, so each name needs binding only
    // once. A name without a table address keeps the bytes that were stored.
    std::set<std::string> bound;
    for (size_t i = 0; i < m_relocations.size(); ++i) {
        const CString name = m_relocations[i].name;
        if (!bound.insert(name.GetString()).second)
            continue;
        if (const void* table = GetWaveTableAddress(name))
            BindExternal(name, uint64_t(uintptr_t(table)));
    }
}

// Reads three stored forms into the same records: packed bytes before version 141, table ids with
// 32-bit offsets and addends before 143, and names with a width flag since then. Nothing is
// checked against the sections here; DropRecordsOutsideSections does that next.
void CCodeImage::LoadRelocations(CArchive& ar, int version)
{
    if (version < kTableIdRelocationVersion) {
        // A byte packs the table id (modulo 50) and the section (above section 0).
        BYTE count = 0;
        ar >> count;
        for (int i = 0; i < count; ++i) {
            BYTE packed = 0;
            SHORT offset = 0;
            ar >> packed >> offset;
            // For example, 120 gives table id 120 % 50 = 20 and section 120 / 50 + 1 = 3. This
            // form has neither addends nor 8-byte fields.
            m_relocations.push_back(
                Relocation{GetWaveTableName(packed % 50), false, packed / 50 + 1, offset, 0});
        }
        if (version >= kSecondTableListVersion) {
            // The init code's references.
            ar >> count;
            for (int i = 0; i < count; ++i) {
                BYTE id = 0;
                SHORT offset = 0;
                ar >> id >> offset;
                m_relocations.push_back(Relocation{GetWaveTableName(id), false, 0, offset, 0});
            }
        }
        return;
    }
    INT count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        Relocation r;
        BYTE section = 0;
        INT offset = 0, addend = 0;
        if (version >= kNamedRelocationVersion) {
            BYTE wide = 0;
            ar >> r.name >> wide;
            r.wide = wide != 0;
        } else {
            BYTE id = 0;
            ar >> id;
            r.name = GetWaveTableName(id);
        }
        ar >> section >> offset >> addend;
        r.section = section;
        r.offset = offset;
        r.addend = addend;
        m_relocations.push_back(r);
    }
}

// Removes variable uses and relocations whose field isn't wholly inside its section, and fails the
// image if there were any, since code with unpatched fields can't be relied on.
void CCodeImage::DropRecordsOutsideSections()
{
    std::array<int, kCodeImageSectionCount> sizes{};
    for (int n = 0; n < kCodeImageSectionCount; ++n)
        sizes[size_t(n)] = GetSectionSize(n);
    int dropped = 0;
    for (const std::unique_ptr<CVar>& var : m_variables)
        dropped += var->DropUsesOutside(sizes);
    // The section is tested before it indexes `sizes`, and the sum is 64-bit so that a huge offset
    // can't wrap round. In a section of 100 bytes, offset 96 fits a 4-byte field but not an 8-byte
    // one.
    const auto outside = [&](const Relocation& r) {
        return r.section < 0 || r.section >= kCodeImageSectionCount || r.offset < 0 ||
               int64_t(r.offset) + (r.wide ? 8 : 4) > sizes[size_t(r.section)];
    };
    const auto first = std::remove_if(m_relocations.begin(), m_relocations.end(), outside);
    dropped += int(m_relocations.end() - first);
    m_relocations.erase(first, m_relocations.end());
    if (dropped > 0)
        m_failed = true;
}
