#pragma once
// The Float, Int and String array stores: the editable stores (set, insert, remove, clear
// and replace on triggers; the whole array, its size and its text on pulls) and the
// fixed-size store whose elements are read and written one at a time.
#include "engine/protocol/CInst.h"

#include <vector>

// An editable store of T elements; every trigger acts.
template <class T> class CEditableArrayStore : public CInst {
public:
    CEditableArrayStore(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y,
                        int16_t firstStoringVersion);

    void L2R_TriggerId(CallId id, int16_t input) override;
    int R2L_GetInt(CallId id, int16_t output) override;
    CString R2L_GetString(CallId id, int16_t output) override;
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

    const std::vector<T>& Values() const { return m_values; }

protected:
    std::vector<T> m_values;

private:
    // Each answers whether the store changed (and so fires).
    bool Set(bool insert);
    bool Replace();
    bool Remove();
    int PullIndex();

    int16_t m_firstStoringVersion;
};

class CInstFloatArray2 final : public CEditableArrayStore<float> {
public:
    CInstFloatArray2(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    std::vector<float>* R2L_GetFloatArray(CallId, int16_t) override { return &m_values; }
};

class CInstIntArray final : public CEditableArrayStore<int> {
public:
    CInstIntArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    std::vector<int>* R2L_GetIntArray(CallId, int16_t) override { return &m_values; }
    // Only a link to the array input refills the store.
    bool WantsValueOnLink(int16_t input) override { return input == 4; }
};

// Its text is its strings one after the other, with nothing between them.
class CInstStringArray final : public CEditableArrayStore<CString> {
public:
    CInstStringArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    std::vector<CString>* R2L_GetStringArray(CallId, int16_t) override { return &m_values; }
    // Only a link to the array input refills the store.
    bool WantsValueOnLink(int16_t input) override { return input == 4; }
};

// A buffer of a size set by input 0, with one element at a time read (index input) and
// written (value input) at the stored index. Acts once per call id.
class CInstFloatArray final : public CInst {
public:
    CInstFloatArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);

    void L2R_TriggerId(CallId id, int16_t input) override;
    float R2L_GetFloat(CallId, int16_t) override { return m_value; }
    bool WantsValueOnLink(int16_t) override { return false; }
    void SaveBin(CArchive& ar) override;
    void LoadBin(CArchive& ar, int16_t fileVersion) override;

    const std::vector<float>& Buffer() const { return m_buffer; }

private:
    void Resize();
    bool IndexInBuffer() const { return size_t(m_index) < m_buffer.size(); }

    float m_value = 0;
    std::vector<float> m_buffer; // empty: no buffer
    int m_index = 0;
    CallId m_lastCallId = CallId(-1);
};
