// The variables of compiled code: slot layouts, initial values including "rand", feeds
// from input connectors, clones, the dump text and the stored records of every version.
#include "tests/codegen/asm/text/AsmTestSupport.h"

#include "catalogue/types/ConnectorType.h"
#include "codegen/asm/image/CVarArray.h"
#include "codegen/asm/image/CVarMemRef.h"
#include "codegen/asm/image/CVarScalar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <vector>

namespace {

class FakeOwner : public IVarOwner {
public:
    uint32_t NextTriggerId() override { return ++calls; }
    uint32_t calls = 0;
};

class FakeFeed : public IVarFeed {
public:
    explicit FakeFeed(int type) : type(type) {}
    int GetConnectorType() const override { return type; }
    bool GetMem(uint32_t callId, AsmMemBlock& out) override
    {
        lastCall = callId;
        out = mem;
        return hasValue;
    }
    bool GetFloatArray(uint32_t callId, std::span<const float>& out) override
    {
        lastCall = callId;
        out = floats;
        return hasValue;
    }
    bool GetIntArray(uint32_t callId, std::span<const int32_t>& out) override
    {
        lastCall = callId;
        out = ints;
        return hasValue;
    }
    bool GetMemArray(uint32_t callId, std::vector<const AsmMemBlock*>& out) override
    {
        lastCall = callId;
        out = blocks;
        return hasValue;
    }

    int type;
    bool hasValue = true;
    uint32_t lastCall = 0;
    AsmMemBlock mem;
    std::vector<float> floats;
    std::vector<int32_t> ints;
    std::vector<const AsmMemBlock*> blocks;
};

// A data block filled with a marker, 16-byte aligned.
struct Block {
    explicit Block(size_t size) : bytes(size + 16, 0xEE) {}
    BYTE* data() { return bytes.data() + (16 - uintptr_t(bytes.data()) % 16) % 16; }
    template <class T> T At(size_t offset)
    {
        T value;
        std::memcpy(&value, data() + offset, sizeof(T));
        return value;
    }
    std::vector<BYTE> bytes;
};

void InitAllLanes(CVar& var, BYTE* block, IVarOwner* owner = nullptr)
{
    for (int lane = 0; lane < 4; ++lane)
        var.InitLane(owner, block, lane);
}

TEST(Var, SlotLayoutsAndSizes)
{
    Block block(512);
    CVarFloat f("f", 1, 2, 3, 4);
    f.SetDataOffset(16);
    CVarDouble d("d", 5, 6, 7, 8);
    d.SetDataOffset(32);
    CVarInt i("i", -1, -2, -3, -4);
    InitAllLanes(f, block.data());
    InitAllLanes(d, block.data());
    InitAllLanes(i, block.data());
    EXPECT_EQ(f.GetStorage(), block.data() + 16);
    EXPECT_EQ(block.At<float>(16 + 12), 4.0f);
    EXPECT_EQ(block.At<double>(32 + 8), 6.0);
    EXPECT_EQ(block.At<int32_t>(4), -2);

    CVarFloatArray fa("fa", 3);
    fa.SetDataOffset(64);
    fa.SetInitMode(vimList);
    for (int lane = 0; lane < 4; ++lane)
        fa.SetListValue(lane, float(lane + 10));
    InitAllLanes(fa, block.data());
    EXPECT_EQ(block.At<float>(64 + 4 * (4 * 2 + 3)), 13.0f); // element 2, lane 3
    CVarDoubleArray da("da", 2);
    da.SetDataOffset(128);
    InitAllLanes(da, block.data()); // mode 0
    EXPECT_EQ(block.At<double>(128 + 8 * (4 * 1 + 2)), 0.0);
    EXPECT_EQ(block.At<BYTE>(128 + 64), 0xEE); // nothing beyond the slot

    const struct {
        const CVar& var;
        int element;
        int64_t size;
    } sizes[] = {{f, 4, 16}, {d, 8, 32}, {i, 4, 16}, {fa, 4, 48}, {da, 8, 64}};
    for (const auto& s : sizes) {
        EXPECT_EQ(s.var.ElementSize(), s.element) << s.var.GetName().GetString();
        EXPECT_EQ(s.var.SizeInBytes(), s.size) << s.var.GetName().GetString();
    }
    EXPECT_EQ(CVarMemRef("m").SizeInBytes(), 48);
    EXPECT_EQ(CVarMemArrayRef("m").SizeInBytes(), 64);
    EXPECT_EQ(CVarMemRef("m").ElementSize(), 8);
    EXPECT_EQ(CVarIntArray("n", -5).SizeInBytes(), 0);
}

TEST(Var, RandomInitialValuesStayInTheirRange)
{
    const int length = 2000;
    Block block(size_t(16) * length);
    CVarIntArray ints("r", length);
    ints.SetInitMode(vimRandom);
    ints.SetRandomRange(0, 3);
    InitAllLanes(ints, block.data());
    std::set<int32_t> seen;
    for (int k = 0; k < 4 * length; ++k)
        seen.insert(block.At<int32_t>(size_t(4) * k));
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3}));

    CVarFloatArray floats("r", length);
    floats.SetInitMode(vimRandom); // range 0..1 by default
    InitAllLanes(floats, block.data());
    for (int k = 0; k < 4 * length; ++k) {
        const float v = block.At<float>(size_t(4) * k);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }

    // The whole 32-bit range leaves no divisor; it must still give values.
    CVarIntArray full("full", 4);
    full.SetInitMode(vimRandom);
    InitAllLanes(full, block.data());
    EXPECT_GE(block.At<int32_t>(0), std::numeric_limits<int32_t>::min());

    // An unknown mode leaves the storage as it is.
    Block marked(64);
    CVarFloatArray odd("odd", 2);
    odd.SetInitMode(7);
    InitAllLanes(odd, marked.data());
    EXPECT_EQ(marked.At<BYTE>(0), 0xEE);
}

TEST(Var, ArraysAreFedFromTheirConnector)
{
    Block block(64);
    FakeOwner owner;
    CVarFloatArray fa("fa", 3);
    fa.SetInitMode(vimConnector);
    FakeFeed ints(ctIntArray);
    ints.ints = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    fa.BindConnector(&ints);
    InitAllLanes(fa, block.data(), &owner);
    EXPECT_EQ(owner.calls, 4u); // a fresh call for every lane
    EXPECT_EQ(ints.lastCall, 4u);
    EXPECT_EQ(block.At<float>(4 * (4 * 2 + 1)), 12.0f);

    ints.ints = {1, 2};
    fa.UpdateFromConnector(99);
    EXPECT_EQ(block.At<float>(4 * (4 * 0 + 3)), 1.0f);
    EXPECT_EQ(block.At<float>(4 * (4 * 1 + 3)), 2.0f);
    EXPECT_EQ(block.At<float>(4 * (4 * 2 + 3)), 12.0f); // beyond the source: kept

    ints.hasValue = false;
    fa.UpdateFromConnector(100);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(block.At<float>(size_t(4) * k), 0.0f);

    // Mem: float bits, truncated toward zero into ints, widened into doubles.
    const float source[] = {-1.7f, 2.9f, 3.5f};
    FakeFeed mem(ctMem);
    mem.mem = {const_cast<float*>(source), 8, 1}; // two values
    CVarIntArray ia("ia", 3);
    ia.SetInitMode(vimConnector);
    ia.BindConnector(&mem);
    Block iblock(64);
    InitAllLanes(ia, iblock.data(), &owner);
    EXPECT_EQ(iblock.At<int32_t>(0), -1);
    EXPECT_EQ(iblock.At<int32_t>(16), 2);
    EXPECT_EQ(iblock.At<BYTE>(32), 0xEE);
    CVarDoubleArray da("da", 2);
    da.BindConnector(&mem);
    Block dblock(64);
    da.InitLane(nullptr, dblock.data(), 0); // mode 0: zeros, no pull
    da.UpdateFromConnector(5);
    EXPECT_EQ(dblock.At<double>(32), double(2.9f));

    // Another connector type, or none: zeros.
    ints.hasValue = true;
    fa.UpdateFromConnector(101);
    ASSERT_EQ(block.At<float>(0), 1.0f);
    FakeFeed other(ctStream);
    fa.BindConnector(&other);
    fa.UpdateFromConnector(6);
    EXPECT_EQ(block.At<float>(0), 0.0f);
    fa.BindConnector(nullptr);
    InitAllLanes(fa, block.data()); // no owner: mode 3 pulls nothing
    EXPECT_EQ(owner.calls, 8u);
}

// A pointer field as the slots hold it: 8 bytes in every build, a 32-bit address
// sign-extended (an i386 process may have addresses at 2 GB and above).
uint64_t PointerField(const void* p)
{
    return uint64_t(int64_t(intptr_t(p)));
}

TEST(Var, MemoryReferenceSlots)
{
    Block block(64);
    std::memset(block.data(), 0xFF, 64);
    FakeOwner owner;
    CVarMemRef ref("m");
    InitAllLanes(ref, block.data(), &owner);
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(block.At<BYTE>(size_t(i)), 0) << i;

    std::vector<BYTE> memory(4000);
    FakeFeed feed(ctMem);
    feed.mem = {memory.data(), 4000, 1};
    ref.BindConnector(&feed);
    ref.UpdateFromConnector(1);
    EXPECT_EQ(block.At<uint64_t>(0), PointerField(memory.data()));
    EXPECT_EQ(block.At<int64_t>(8), 4000);
    EXPECT_EQ(block.At<int64_t>(16), 1000);
    EXPECT_EQ(block.At<int64_t>(24), 1);
    EXPECT_EQ(block.At<float>(44), 999.0f);
    feed.mem.channelCount = 2;
    ref.UpdateFromConnector(2);
    EXPECT_EQ(block.At<float>(32), 499.0f);

    Block listBlock(64);
    CVarMemArrayRef list("l");
    InitAllLanes(list, listBlock.data(), &owner);
    EXPECT_EQ(listBlock.At<uint64_t>(32), 0u);
    FakeFeed many(ctMemArray);
    AsmMemBlock stereo{memory.data(), 4000, 2};
    for (int j = 0; j < 300; ++j)
        many.blocks.push_back(j == 1 ? nullptr : &stereo);
    list.BindConnector(&many);
    list.UpdateFromConnector(3);
    EXPECT_EQ(listBlock.At<int32_t>(12), 256);
    EXPECT_EQ(listBlock.At<float>(16), 255.0f);
    const auto* channels = reinterpret_cast<const int32_t*>(listBlock.At<uint64_t>(32));
    const auto* pointers = reinterpret_cast<const uint64_t*>(listBlock.At<uint64_t>(40));
    const auto* sizes = reinterpret_cast<const int32_t*>(listBlock.At<uint64_t>(48));
    const auto* lasts = reinterpret_cast<const float*>(listBlock.At<uint64_t>(56));
    EXPECT_EQ(uintptr_t(channels) % 16, 0u);
    EXPECT_EQ(channels[255], 2);
    EXPECT_EQ(pointers[0], PointerField(memory.data()));
    EXPECT_EQ(pointers[1], 0u);
    EXPECT_EQ(sizes[2], 4000);
    EXPECT_EQ(lasts[2], 499.0f);
    EXPECT_EQ(lasts[1], 0.0f);
    many.hasValue = false;
    list.UpdateFromConnector(4);
    EXPECT_EQ(listBlock.At<uint64_t>(40), 0u);
}

TEST(Var, DeclarationTextUsesAndClones)
{
    CVarFloatArray fa("fa", 8);
    fa.SetInitMode(vimList);
    fa.SetListValue(0, 1.5f);
    fa.AddUse(5, 0, 1);
    fa.AddUse(20, 4, 1);
    EXPECT_STREQ(fa.PrintDeclaration(), "fa[8]={1.500000,0.000000,0.000000,0.000000}\r\n");
    EXPECT_STREQ(fa.PrintUses(), "  1.5,1.20,\r\n");
    EXPECT_STREQ(CVarFloat("x").PrintUses(), "");

    Block block(256);
    fa.SetDataOffset(32);
    fa.InitLane(nullptr, block.data(), 0);
    const auto clone = fa.Clone();
    EXPECT_STREQ(clone->PrintDeclaration(), fa.PrintDeclaration());
    EXPECT_EQ(clone->GetDataOffset(), 32);
    EXPECT_EQ(clone->GetUseCount(), 2);
    EXPECT_EQ(clone->GetStorage(), nullptr);
    EXPECT_EQ(clone->GetTypeCode(), vtFloatArray);

    CVarIntArray ia("ia", 2);
    ia.SetInitMode(vimRandom);
    ia.SetRandomRange(-3, 7);
    const struct {
        std::unique_ptr<CVar> var;
        const char* text;
    } texts[] = {
        {std::make_unique<CVarInt>("i", 1, -2, 3, 4), "i={1,-2,3,4}\r\n"},
        {std::make_unique<CVarDouble>("d", 0.5), "d={0.500000,0.000000,0.000000,0.000000}\r\n"},
        {std::make_unique<CVarDoubleArray>("da", 4), "da[4]=Zero\r\n"},
        {ia.Clone(), "ia[2]=rand(-3,7)\r\n"},
        {std::make_unique<CVarMemRef>("mr"), "mr\r\n"},
        {std::make_unique<CVarMemArrayRef>("ma"), "ma\r\n"},
    };
    for (const auto& t : texts)
        EXPECT_STREQ(t.var->PrintDeclaration(), t.text);
}

// A long use list keeps every record in order through its growths, in clones and copies,
// and after the records outside their sections are dropped.
TEST(Var, UseListsKeepEveryRecordThroughGrowthCopiesAndDrops)
{
    constexpr int kUses = 1000;
    CVarFloat var("v");
    for (int i = 0; i < kUses; ++i)
        var.AddUse(i * 4, i - 500, i % 4);
    const auto expectUse = [](const CVar& v, int index, int i) {
        const CVarUse* use = v.GetUse(index);
        ASSERT_NE(use, nullptr) << index;
        EXPECT_EQ(use->offset, i * 4) << index;
        EXPECT_EQ(use->addend, i - 500) << index;
        EXPECT_EQ(use->section, i % 4) << index;
    };
    ASSERT_EQ(var.GetUseCount(), kUses);
    for (int i = 0; i < kUses; ++i)
        expectUse(var, i, i);
    EXPECT_EQ(var.GetUse(kUses), nullptr);
    EXPECT_EQ(var.GetUse(-1), nullptr);

    const auto clone = var.Clone();
    CVarFloat copy("c");
    copy.AddUse(7, 7, 3);
    var.CopyUsesTo(copy);
    for (const CVar* v : {static_cast<const CVar*>(clone.get()), static_cast<const CVar*>(&copy)}) {
        ASSERT_EQ(v->GetUseCount(), kUses);
        for (int i = 0; i < kUses; ++i)
            expectUse(*v, i, i);
    }
    // The copies are the copies' own.
    clone->AddUse(1, 1, 1);
    EXPECT_EQ(var.GetUseCount(), kUses);

    // Sections 0 and 2 end at byte 2000: the uses of sections 1 and 3 and those past the
    // end go, the rest stay in their order and the list takes new ones after them.
    EXPECT_EQ(var.DropUsesOutside({2000, 0, 2000, 0}), kUses - 250);
    ASSERT_EQ(var.GetUseCount(), 250);
    for (int k = 0; k < 250; ++k)
        expectUse(var, k, 2 * k);
    var.AddUse(4, 8, 2);
    ASSERT_EQ(var.GetUseCount(), 251);
    EXPECT_EQ(var.GetUse(250)->offset, 4);
    EXPECT_EQ(var.GetUse(250)->addend, 8);
}

std::unique_ptr<CVar> LoadVar(const std::vector<BYTE>& bytes, int version, int* nextByte = nullptr)
{
    LoadArchive in(bytes);
    BYTE code = 0;
    in.ar() >> code;
    auto var = CreateVarOfType(code);
    var->Load(in.ar(), version);
    if (nextByte) {
        BYTE next = 0;
        in.ar() >> next;
        *nextByte = next;
    }
    return var;
}

TEST(Var, OlderRecordsLoad)
{
    // A scalar before version 142 stores one lane.
    ByteWriter old;
    old.u8(vtFloat).str("g").f32(2.5f).i32(64).i16(0);
    auto g = LoadVar(old.bytes, 141);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(dynamic_cast<CVarFloat&>(*g).GetLane(lane), 2.5f);
    EXPECT_EQ(g->GetDataOffset(), 64);

    // A float array of version 37 ends after its uses; use records of version 38 are
    // 4 bytes with a 16-bit offset and the addend in quarters.
    ByteWriter fa37;
    fa37.u8(vtFloatArray).str("t").i32(4).i32(0).i16(1).i16(-2).u8(1).u8(3).u8(0x5A);
    int next = 0;
    auto t = LoadVar(fa37.bytes, 37, &next);
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(dynamic_cast<CVarFloatArray&>(*t).GetInitMode(), vimZero);
    EXPECT_EQ(t->GetUse(0)->offset, -2);
    EXPECT_EQ(t->GetUse(0)->section, 1);
    EXPECT_EQ(t->GetUse(0)->addend, 12);

    // Mode 3 of a float array carries its connector index only from 138.
    ByteWriter fa137;
    fa137.u8(vtFloatArray).str("t").i32(4).i32(0).i16(1).i32(300).u8(2).u8(5).u8(3).u8(0x5A);
    t = LoadVar(fa137.bytes, 137, &next);
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(dynamic_cast<CVarFloatArray&>(*t).GetConnectorIndex(), -1);
    EXPECT_EQ(t->GetUse(0)->offset, 300);
    EXPECT_EQ(t->GetUse(0)->addend, 20);

    // The other arrays always had their initialiser and index; lists before 142 repeat.
    ByteWriter da;
    da.u8(vtDoubleArray).str("d").i32(2).i32(16).i16(0).u8(3).i32(4).u8(0x5A);
    auto d = LoadVar(da.bytes, 100, &next);
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(dynamic_cast<CVarDoubleArray&>(*d).GetConnectorIndex(), 4);
    ByteWriter ia;
    ia.u8(vtIntArray).str("i").i32(2).i32(16).i16(0).u8(1).i32(-9).u8(0x5A);
    auto i = LoadVar(ia.bytes, 141, &next);
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(dynamic_cast<CVarIntArray&>(*i).GetListValue(3), -9);

    // A mode above 3 ends the record and stays.
    ByteWriter odd;
    odd.u8(vtFloatArray).str("o").i32(2).i32(0).i16(0).u8(9).u8(0x5A);
    auto o = LoadVar(odd.bytes, 157, &next);
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(dynamic_cast<CVarFloatArray&>(*o).GetInitMode(), 9);

    // A negative use count means no records.
    ByteWriter none;
    none.u8(vtMemRef).str("m").i32(8).i16(-3).i32(2).u8(0x5A);
    auto m = LoadVar(none.bytes, 157, &next);
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(m->GetUseCount(), 0);
    EXPECT_EQ(dynamic_cast<CVarMemRef&>(*m).GetConnectorIndex(), 2);

    // Ending early throws the archive's error.
    ByteWriter cut;
    cut.u8(vtDouble).str("x").f64(1.0);
    EXPECT_THROW(LoadVar(cut.bytes, 157), CArchiveException);
}

TEST(Var, EveryClassStoresAndLoadsItsRecordUnchanged)
{
    std::vector<std::unique_ptr<CVar>> vars;
    vars.push_back(std::make_unique<CVarFloat>("f", 1, 2, 3, 4));
    vars.push_back(std::make_unique<CVarInt>("i", -1, 2, -3, 4));
    vars.push_back(std::make_unique<CVarDouble>("d", 0.25, 2, 3, 4));
    auto fa = std::make_unique<CVarFloatArray>("fa", 5);
    fa->SetInitMode(vimRandom);
    fa->SetRandomRange(-2, 2);
    vars.push_back(std::move(fa));
    auto da = std::make_unique<CVarDoubleArray>("da", 5);
    da->SetInitMode(vimList);
    da->SetListValue(2, 7);
    vars.push_back(std::move(da));
    auto ia = std::make_unique<CVarIntArray>("ia", 5);
    ia->SetInitMode(vimConnector);
    ia->SetConnectorIndex(3);
    vars.push_back(std::move(ia));
    vars.push_back(std::make_unique<CVarMemRef>("mr"));
    vars.push_back(std::make_unique<CVarMemArrayRef>("ma"));
    for (auto& var : vars) {
        SCOPED_TRACE(var->GetName().GetString());
        var->SetDataOffset(48);
        var->AddUse(7, -16, 2);
        const auto bytes = StoreToBytes([&](CArchive& ar) { var->Save(ar); });
        EXPECT_EQ(bytes[0], var->GetTypeCode());
        const auto loaded = LoadVar(bytes, kCodeImageFileVersion);
        EXPECT_EQ(StoreToBytes([&](CArchive& ar) { loaded->Save(ar); }), bytes);
        EXPECT_STREQ(loaded->PrintDeclaration(), var->PrintDeclaration());
        EXPECT_EQ(loaded->GetUse(0)->addend, -16);
    }
    EXPECT_EQ(CreateVarOfType(0), nullptr);
    EXPECT_EQ(CreateVarOfType(9), nullptr);
}

} // namespace
