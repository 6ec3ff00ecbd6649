/*
 * Creates and replaces blocks that the components themselves own, each in the m_owned of its
 * CMemBlockOwner base. On a trigger the next block is built completely on the side and then passed
 * to Install, which puts it in place and has output 0 fire. An empty next block is a valid result
 * and means the component is left without one, which is how bad input, failed allocation and an
 * explicit free all end. Loading replaces the block without firing, and OnAttach announces it.
 */
#include "components/data/memory/CInstMemBlocks.h"

#include "components/data/base/GreenRoad.h"
#include "components/data/base/StoredArray.h"
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kCreate = 1;
constexpr int16_t kFree = 2;
constexpr int16_t kStereo = 3;

} // namespace

// --- CMemBlockOwner ----------------------------------------------------------------------

void CMemBlockOwner::Install(COwnedMemBlock&& next, CallId id)
{
    RenewCallId(&id);
    // Firing is handed to Replace as a callback. LoadBin passes an empty callback instead to
    // change the block silently.
    m_owned.Replace(std::move(next), [&] { FireOutputs(*this, id, {0}); });
}

// --- CInstMemCreate ----------------------------------------------------------------------

CInstMemCreate::CInstMemCreate(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CMemBlockOwner(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

int32_t CInstMemCreate::PullChannels(CallId id)
{
    CConnectorIn* in = GetInputConnector(kStereo);
    // Without a connector the block is mono.
    return in && in->R2L_GetBoolean(id) ? 2 : 1;
}

void CInstMemCreate::L2R_TriggerId(CallId id, int16_t input)
{
    if (input == kCreate) {
        const int32_t size = PullNumber<int>(GetInputConnector(0), NextTriggerId());
        COwnedMemBlock next;
        // A size of 0 or less leaves next empty, so creating with it drops the present block.
        if (size > 0)
            next = COwnedMemBlock::Make(size, PullChannels(id));
        Install(std::move(next), id);
    } else if (input == kFree) {
        Install(COwnedMemBlock(), id);
    } else if (input == kStereo && m_owned) {
        const int32_t channels = PullChannels(id);
        RenewCallId(&id);
        m_owned.Rechannel(channels, [&] { FireOutputs(*this, id, {0}); });
    }
}

void CInstMemCreate::OnAttach()
{
    CInst::OnAttach();
    FireOutputs(*this, NextTriggerId(), {0});
}

void CInstMemCreate::LoadBin(CArchive& ar, int16_t fileVersion)
{
    INT size = 0;
    ar >> size;
    // SaveBin writes a lone 0 for no block, so no channel count or data follows and reading must
    // stop here.
    if (size <= 0) {
        m_owned.Replace(COwnedMemBlock(), [] {});
        return;
    }
    // Files before version 106 hold no channel count and load as mono.
    INT channels = 1;
    if (fileVersion >= 106)
        ar >> channels;
    ar.CheckCountFits(ULONGLONG(size), 1);
    COwnedMemBlock loaded = COwnedMemBlock::Make(size, channels);
    if (!loaded) {
        // Out of memory: the component is left without a block, the file reads on.
        SkipStoredBytes(ar, size);
        m_owned.Replace(COwnedMemBlock(), [] {});
        return;
    }
    // A short read throws before Replace, so the present block stays in place.
    if (ar.Read(loaded.Bytes(), UINT(size)) != UINT(size))
        throw CArchiveException(CArchiveException::endOfFile);
    m_owned.Replace(std::move(loaded), [] {});
}

void CInstMemCreate::SaveBin(CArchive& ar)
{
    const CMemBlock* block = m_owned.Block();
    if (!block || block->GetSize() <= 0) {
        ar << INT(0);
        return;
    }
    // A 16-byte stereo block is stored as 16, 2 and its 16 bytes, 24 in all. LoadBin depends on
    // this order.
    ar << INT(block->GetSize()) << INT(block->GetChannels());
    ar.Write(block->GetData(), UINT(block->GetSize()));
}

// --- array converters --------------------------------------------------------------------

CMemFromArray::CMemFromArray(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CMemBlockOwner(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

void CMemFromArray::L2R_TriggerId(CallId id, int16_t)
{
    COwnedMemBlock next;
    // A failed conversion, such as one from an empty array, installs an empty block, so the result
    // of an earlier array does not linger.
    if (!Convert(id, next))
        next = COwnedMemBlock();
    Install(std::move(next), id);
}

void CMemFromArray::OnAttach()
{
    CInst::OnAttach();
    // Converts once on attaching, so a block exists before the first trigger if the input already
    // delivers an array.
    L2R_TriggerId(NextTriggerId(), 0);
}

namespace {

// A mono block of 4 bytes per element filled by convert; false for no elements.
template <class T, class Convert>
bool ArrayBlock(const std::vector<T>* values, COwnedMemBlock& block, Convert&& convert)
{
    if (!values || values->empty())
        return false;
    // Three elements make 12 bytes. The size is computed in 64 bits, and convert may rely on a
    // non-empty vector and 4 bytes of room per element.
    block = COwnedMemBlock::Make(int64_t(values->size()) * 4, 1);
    if (!block)
        return false;
    convert(*values, block.Bytes());
    return true;
}

} // namespace

bool CInstFloatArrayToFloatMem::Convert(CallId id, COwnedMemBlock& block)
{
    return ArrayBlock(PullNumberArray<float>(GetInputConnector(0), id), block,
                      [](const std::vector<float>& v, BYTE* out) { std::memcpy(out, v.data(), v.size() * 4); });
}

bool CInstIntArrayToFloatMem::Convert(CallId id, COwnedMemBlock& block)
{
    return ArrayBlock(PullNumberArray<int>(GetInputConnector(0), id), block,
                      [](const std::vector<int>& v, BYTE* out) {
                          for (size_t i = 0; i < v.size(); ++i) {
                              // Converts the value, so 3 becomes 3.0f. Above 16777216 not every
                              // int has an exact float: 16777217 becomes 16777216.
                              const float f = float(v[i]);
                              std::memcpy(out + 4 * i, &f, 4);
                          }
                      });
}

bool CInstIntArrayToIntMem::Convert(CallId id, COwnedMemBlock& block)
{
    // Copies the bits unchanged, so a reader that takes the block as floats does not see the same
    // numbers; the int 1 reads as about 1.4e-45.
    return ArrayBlock(PullNumberArray<int>(GetInputConnector(0), id), block,
                      [](const std::vector<int>& v, BYTE* out) { std::memcpy(out, v.data(), v.size() * 4); });
}

// --- CInstMemSection ---------------------------------------------------------------------

void CInstMemSection::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 3)
        return;
    CConnectorIn* source = GetInputConnector(0);
    CMemBlock* block = source ? source->R2L_GetMem(id) : nullptr;
    const int64_t offset = std::max(0, PullNumber<int>(GetInputConnector(1), id));
    int64_t length = PullNumber<int>(GetInputConnector(2), id);
    COwnedMemBlock next;
    if (block && block->GetData() && offset < block->GetSize()) {
        const int64_t rest = block->GetSize() - offset;
        // In a 100-byte block, offset 80 with length 50 is cut to 20, and length 0 also takes the
        // remaining 20.
        if (length < 1 || length > rest)
            length = rest;
        next = COwnedMemBlock::Make(length, block->GetChannels());
        if (next)
            std::memcpy(next.Bytes(), block->GetData() + offset, size_t(length));
    }
    // Runs even when nothing was copied: an offset past the end or a missing source drops the
    // previous section.
    Install(std::move(next), id);
}
