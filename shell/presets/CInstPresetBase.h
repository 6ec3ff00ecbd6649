#pragma once
// CInstPresetBase: a component whose values presets store, one per program plus a live
// value. Preset storages reach it through their Preset output (L2R_GetPresetInsts) and
// read and write its values as records of a preset chunk.
//
// A chunk record is first read into a staged copy of the component's values; the copy
// replaces the values only once the whole chunk has been read, so a damaged chunk
// changes nothing.
#include "engine/protocol/CInst.h"
#include "shell/presets/PresetEntries.h"

#include <cfloat>
#include <memory>
#include <vector>

// A component's values as read from a chunk record, waiting to be applied.
class PresetTextReader;

class PresetStage {
public:
    virtual ~PresetStage() = default;
    virtual void Apply() = 0;
};

// The stage of a component whose values are one copyable record.
template <class Owner, class Values>
class PresetValuesStage final : public PresetStage {
public:
    PresetValuesStage(Owner& owner, const Values& values) : m_owner(owner), values(values) {}
    void Apply() override { m_owner.AdoptValues(std::move(values)); }

private:
    Owner& m_owner;

public:
    Values values;
};

class CInstPresetBase : public CInst {
public:
    enum Kind : int32_t { kindFloat = 0, kindFloatArray = 1, kindString = 2 };

    using CInst::CInst;

    virtual int32_t GetPresetKind() { return kindFloat; }
    virtual CString GetPresetTypeName() { return "Base"; }
    virtual int32_t GetProgramCount() { return 1; }
    virtual int32_t GetValueCount() { return 1; }
    virtual CString GetParameterName() { return CString(); }
    virtual bool IsInPreset() { return true; }
    virtual void SaveChunkData(CArchive&, bool /*currentOnly*/, bool /*liveForCurrent*/) {}
    // Reads one record into the component; throws the archive's error on a damaged one.
    void LoadChunkData(CArchive& ar, bool currentOnly);
    virtual void WriteTableText(CString&, bool /*currentOnly*/) {}
    // The values of one table row into a copy (null: nothing to read); throws
    // PresetTextRefused when the row does not read.
    virtual std::unique_ptr<PresetStage> ReadTableText(PresetTextReader&, bool /*currentOnly*/)
    {
        return nullptr;
    }
    virtual void ResetToDefault(bool /*currentOnly*/) {}
    virtual bool IsAutomatable() { return false; }
    virtual void SetFromHost(int32_t /*hostIndex*/, float /*value*/) {}
    // A host change in two halves, for automation that arrives on the audio thread. The
    // value half sets the live value (and the current program's stored value unless
    // locked) and fires nothing; the notification half, on the UI thread, fires the
    // triggers of a change the value half made, with a fresh call id. Callers hold the
    // engine lock for both, so the UI thread reads the value without a race.
    virtual void StoreFromHost(int32_t /*hostIndex*/, float /*value*/) {}
    virtual void AnnounceFromHost(int32_t /*hostIndex*/) {}
    virtual float GetParameterValue(int32_t /*hostIndex*/) { return 0.0f; }
    virtual CString GetParameterTitle(int32_t /*hostIndex*/) { return GetParameterName(); }
    virtual CString GetAltText() { return CString(); }
    virtual CString GetParameterUnits(int32_t /*hostIndex*/) { return CString(); }

    // The record read into a copy of the values (null: a component without values);
    // throws the archive's error, or badIndex when the record does not fit the component.
    virtual std::unique_ptr<PresetStage> StageChunkData(CArchive& ar, bool currentOnly);
    // A copy of the values reset to the default (null: nothing to reset).
    virtual std::unique_ptr<PresetStage> StageReset(bool currentOnly);

    void L2R_GetPresetInsts(InstList* list, int16_t input) override;
    void L2R_SetLock(int lock, int16_t input) override;

    int32_t GetHostIndex(int32_t element);
    int32_t GetElementIndex(int32_t hostIndex);

    int32_t GetCurrentProgram() const { return m_currentProgram; }
    float GetOrder() const { return m_order; }
    bool IsLocked() const { return m_lock != 0; }
    int32_t GetFirstHostIndex() const { return m_firstHostIndex; }
    void SetFirstHostIndex(int32_t index) { m_firstHostIndex = index; }

protected:
    // Input values asked with a fresh call id; an unlinked input gives the neutral value.
    bool InputLinked(int input);
    float InputFloat(int input);
    int InputInt(int input);
    bool InputBoolean(int input);
    // An unlinked Boolean input counts as true.
    bool InputFlag(int input);
    CString InputText(int input);
    void Fire(int output, CallId id);
    // The engine's silent program-change count is 0 (always without an engine).
    bool AnnouncesChanges();
    // The order as the stored form keeps it: an int32 for versions 83 to 146, a float
    // above; none before.
    void ReadOrder(CArchive& ar, int16_t fileVersion);
    void SetOrder(float order);
    [[noreturn]] static void Refuse();

    // The chunk records of a component that keeps one value per program (a Values record
    // of `live` and `stored`): written, read into a stage, or reset to the default.
    template <class Values>
    void SaveProgramValues(CArchive& ar, const Values& values, bool currentOnly,
                           bool liveForCurrent) const
    {
        if (currentOnly)
            ar << values.live;
        else
            preset_entries::WriteProgramEntries(ar, values.stored, values.live, m_currentProgram,
                                                liveForCurrent);
    }
    template <class Owner, class Values, class T>
    std::unique_ptr<PresetStage> StageProgramValues(Owner& owner, const Values& values,
                                                    CArchive& ar, bool currentOnly,
                                                    const T& defaultValue,
                                                    ULONGLONG minBytesEach) const
    {
        auto stage = std::make_unique<PresetValuesStage<Owner, Values>>(owner, values);
        std::vector<T>& stored = stage->values.stored;
        if (currentOnly) {
            if (!ProgramInside(stored.size()))
                Refuse();
            preset_entries::ReadEntry(ar, stored[size_t(m_currentProgram)]);
        } else {
            preset_entries::ReadProgramEntries(ar, stored, defaultValue, minBytesEach,
                                               [&](T& entry) { preset_entries::ReadEntry(ar, entry); });
        }
        return stage;
    }
    template <class Owner, class Values, class T>
    std::unique_ptr<PresetStage> StageProgramReset(Owner& owner, const Values& values,
                                                   bool currentOnly, const T& value) const
    {
        auto stage = std::make_unique<PresetValuesStage<Owner, Values>>(owner, values);
        std::vector<T>& stored = stage->values.stored;
        if (!currentOnly)
            stored.assign(stored.size(), value);
        else if (ProgramInside(stored.size()))
            stored[size_t(m_currentProgram)] = value;
        return stage;
    }
    // The table row of a component that keeps one value per program: the live value or
    // every stored one, tab-separated, through format; read back with read.
    template <class Values, class Format>
    void WriteProgramRow(CString& text, const Values& values, bool currentOnly,
                         Format format) const
    {
        if (currentOnly) {
            format(text, values.live);
            return;
        }
        for (size_t p = 0; p < values.stored.size(); ++p) {
            if (p > 0)
                text += '\t';
            format(text, values.stored[p]);
        }
    }
    template <class Owner, class Values, class Read>
    std::unique_ptr<PresetStage> ReadProgramRow(Owner& owner, const Values& values,
                                                bool currentOnly, Read read) const
    {
        auto stage = std::make_unique<PresetValuesStage<Owner, Values>>(owner, values);
        auto& stored = stage->values.stored;
        if (currentOnly) {
            if (!ProgramInside(stored.size()))
                RefuseRow();
            read(stored[size_t(m_currentProgram)]);
        } else {
            for (auto& entry : stored)
                read(entry);
        }
        return stage;
    }
    [[noreturn]] static void RefuseRow();

    // The program operations of a component that keeps one value per program.
    template <class Values, class T>
    void SetProgramValueCount(Values& values, CallId count, bool clear, const T& defaultValue)
    {
        const int32_t programs = int32_t(count) < 1 ? 1 : int32_t(count);
        if (clear)
            values.stored.clear();
        values.stored.resize(size_t(programs), defaultValue);
    }
    template <class Values> void SelectProgramValue(Values& values, CallId program, int force)
    {
        const int32_t index = int32_t(program);
        if (!IsInPreset() || index < 0 || size_t(index) >= values.stored.size())
            return;
        if (!force && index == m_currentProgram)
            return;
        m_currentProgram = index;
        values.live = values.stored[size_t(index)];
        if (GetSynth() && AnnouncesChanges())
            Fire(0, NextTriggerId());
    }
    template <class Values> void ClearCurrentProgramValue(Values& values, int send)
    {
        if (!ProgramInside(values.stored.size()))
            return;
        ResetToDefault(true);
        values.live = values.stored[size_t(m_currentProgram)];
        if (send && GetSynth() && AnnouncesChanges())
            Fire(0, NextTriggerId());
    }
    template <class Values> void SaveCurrentProgramValue(Values& values)
    {
        if (ProgramInside(values.stored.size()))
            values.stored[size_t(m_currentProgram)] = values.live;
    }
    bool ProgramInside(size_t programCount) const
    {
        return m_currentProgram >= 0 && size_t(m_currentProgram) < programCount;
    }

    int32_t m_currentProgram = 0;
    BYTE m_busy = 0;
    bool m_hostChangePending = false; // StoreFromHost changed a value not yet announced
    BYTE m_lock = 0;
    float m_order = FLT_MAX;
    int32_t m_firstHostIndex = -1;
};
