#pragma once
// Text files read into and written from a string, byte for byte (no encoding, byte-order
// mark or line-end translation). A relative path, or a bare file name, starts from the
// engine's base folder; an empty path does nothing.
// - CInstTextLoad: input 0 path, input 1 load; output 0 the text, output 1 loaded. A load
//   fires outputs 0 and 1 when the file was read; a file that does not open (or is longer
//   than a text can hold) fires nothing and leaves the text empty.
// - CInstTextSave: input 0 text, input 1 path, input 2 save; output 0 saved. The text
//   goes to a temporary file beside the target, which replaces the target only when every
//   byte was written; then output 0 fires. A failed save fires nothing and leaves the
//   previous file as it was. A disk judged too full for the text refuses the save.
#include "engine/protocol/CInst.h"

#include <cstdint>
#include <functional>

class CInstTextLoad final : public CInst {
public:
    using CInst::CInst;
    void L2R_TriggerId(CallId id, int16_t input) override;
    CString R2L_GetString(CallId id, int16_t output) override;

private:
    CString m_text;
};

class CInstTextSave final : public CInst {
public:
    // The free kilobytes of the volume holding a folder; false when unknown.
    using FreeSpaceQuery = std::function<bool(const CString& folder, int32_t& kilobytes)>;

    CInstTextSave(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y);
    void L2R_TriggerId(CallId id, int16_t input) override;

    // Tests stand in for the volume.
    void SetFreeSpaceQuery(FreeSpaceQuery query) { m_freeSpace = std::move(query); }

private:
    bool HasRoomFor(const CString& path, int bytes) const;

    FreeSpaceQuery m_freeSpace;
};
