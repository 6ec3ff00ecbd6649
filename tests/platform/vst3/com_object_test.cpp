// The interface ids as a Linux host lays them out, and the reference counting and
// interface lookup our objects share.
#include "platform/vst3/ComObject.h"
#include "platform/vst3/ComPtr.h"
#include "platform/vst3/IAudioProcessor.h"
#include "platform/vst3/IComponent.h"
#include "platform/vst3/IEditController.h"

#include <gtest/gtest.h>

namespace {

using namespace vst3;

TEST(Vst3Uid, WordsAreStoredBigEndian)
{
    // Each 32-bit word lies with its highest byte first: 0xE831FF31 is E8 31 FF 31 in memory,
    // where a little-endian integer would be 31 FF 31 E8.
    const unsigned char component[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                         0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
    EXPECT_TRUE(SameUid(IComponent::iid.data(), reinterpret_cast<const char*>(component)));
    const unsigned char unknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    EXPECT_TRUE(SameUid(FUnknown::iid.data(), reinterpret_cast<const char*>(unknown)));
    // A null id counts as different from a real one.
    EXPECT_FALSE(SameUid(IComponent::iid.data(), nullptr));
    EXPECT_FALSE(IComponent::iid == IAudioProcessor::iid);
}

// Stands for a plug-in object: two interfaces on separate chains, one further interface
// answered by hand, and a flag its destructor sets.
class Probe : public ComObject<IComponentHandler, IEditController2> {
public:
    explicit Probe(bool& destroyed) : m_destroyed(destroyed) {}

    tresult beginEdit(ParamID) override { return kResultOk; }
    tresult performEdit(ParamID, ParamValue) override { return kResultOk; }
    tresult endEdit(ParamID) override { return kResultOk; }
    tresult restartComponent(int32) override { return kResultOk; }
    tresult setKnobMode(KnobMode) override { return kResultOk; }
    tresult openHelp(TBool) override { return kResultFalse; }
    tresult openAboutBox(TBool) override { return kResultFalse; }

    // While this is null, a query for IComponentHandler2 is refused. The probe does not own what
    // it points to.
    IComponentHandler2* other = nullptr;

protected:
    // Protected, so a test cannot delete the probe directly; it goes away when its last reference
    // is released.
    ~Probe() override { m_destroyed = true; }
    // Returns the bare pointer and leaves the count alone; the reference is added by the
    // queryInterface call that asks here.
    void* QueryOther(const char* id) override
    {
        return SameUid(id, IComponentHandler2::iid.data()) ? other : nullptr;
    }

private:
    // Refers to a flag in the test, because the object is gone by the time the flag is read. The
    // flag must outlive the probe.
    bool& m_destroyed;
};

TEST(Vst3ComObject, AnswersItsInterfacesWithOneReferenceEach)
{
    bool destroyed = false;
    auto* probe = new Probe(destroyed);
    // Adopt takes over the reference the new object starts with, so the count stays 1 and the raw
    // pointer needs no release of its own.
    auto handler = ComPtr<IComponentHandler>::Adopt(probe);
    EXPECT_EQ(probe->ReferenceCount(), 1u);

    // The casts come before the conversion to void* because the two interfaces lie at different
    // addresses within the probe.
    struct Case {
        const Uid& id;
        void* expected;
    } cases[] = {
        {IComponentHandler::iid, static_cast<IComponentHandler*>(probe)},
        {IEditController2::iid, static_cast<IEditController2*>(probe)},
        // FUnknown is the first interface's: every interface gives the same identity.
        {FUnknown::iid, static_cast<FUnknown*>(static_cast<IComponentHandler*>(probe))},
    };
    for (const Case& c : cases) {
        void* obj = nullptr;
        ASSERT_EQ(probe->queryInterface(c.id.data(), &obj), kResultOk);
        EXPECT_EQ(obj, c.expected);
        EXPECT_EQ(probe->ReferenceCount(), 2u);
        // Gives back the reference from the query, so that the next round starts at 1 again.
        // FUnknown is a base on both chains, and the step through IComponentHandler picks one of
        // them.
        static_cast<FUnknown*>(static_cast<IComponentHandler*>(probe))->release();
    }
    EXPECT_NE(static_cast<void*>(static_cast<IComponentHandler*>(probe)),
              static_cast<void*>(static_cast<IEditController2*>(probe)));

    // Neither listed nor answered by hand: null and no reference.
    void* obj = &destroyed;
    EXPECT_EQ(probe->queryInterface(IComponentHandler2::iid.data(), &obj), kNoInterface);
    // obj held the address of destroyed before the call, so null here shows that a refused query
    // clears it.
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(probe->queryInterface(nullptr, &obj), kNoInterface);
    EXPECT_EQ(probe->queryInterface(IEditController2::iid.data(), nullptr), kInvalidArgument);
    EXPECT_EQ(probe->ReferenceCount(), 1u);

    // An interface answered by hand gets its reference too.
    auto* fake = reinterpret_cast<IComponentHandler2*>(0x1000);
    // The made-up address is only compared, never followed. The reference is counted on the probe,
    // not on the object pointed to.
    probe->other = fake;
    ASSERT_EQ(probe->queryInterface(IComponentHandler2::iid.data(), &obj), kResultOk);
    EXPECT_EQ(obj, fake);
    EXPECT_EQ(probe->ReferenceCount(), 2u);
    probe->release();

    // This adds a second reference. Resetting handler then leaves one and the probe lives on;
    // resetting second drops the last and destroys it, after which the raw probe pointer must not
    // be used.
    ComPtr<IEditController2> second = handler.As<IEditController2>();
    ASSERT_TRUE(second);
    EXPECT_FALSE(handler.As<IAudioProcessor>());
    handler.reset();
    EXPECT_FALSE(destroyed);
    second.reset();
    EXPECT_TRUE(destroyed);
}

// A listed interface answers for the interfaces it extends.
class Controller : public ComObject<IEditController> {
public:
    // The test below calls none of these bodies; it uses only the interface lookup and the
    // reference count.
    tresult initialize(FUnknown*) override { return kResultOk; }
    tresult terminate() override { return kResultOk; }
    tresult setComponentState(IBStream*) override { return kResultOk; }
    tresult setState(IBStream*) override { return kResultOk; }
    tresult getState(IBStream*) override { return kResultOk; }
    int32 getParameterCount() override { return 0; }
    tresult getParameterInfo(int32, ParameterInfo&) override { return kResultFalse; }
    tresult getParamStringByValue(ParamID, ParamValue, String128) override { return kResultFalse; }
    tresult getParamValueByString(ParamID, TChar*, ParamValue&) override { return kResultFalse; }
    ParamValue normalizedParamToPlain(ParamID, ParamValue v) override { return v; }
    ParamValue plainParamToNormalized(ParamID, ParamValue v) override { return v; }
    ParamValue getParamNormalized(ParamID) override { return 0; }
    tresult setParamNormalized(ParamID, ParamValue) override { return kResultOk; }
    tresult setComponentHandler(IComponentHandler*) override { return kResultOk; }
    IPlugView* createView(FIDString) override { return nullptr; }
};

TEST(Vst3ComObject, AnInterfaceAnswersForWhatItExtends)
{
    auto controller = ComPtr<IEditController>::Adopt(new Controller);
    // IPluginBase is not in the ComObject list above; it is found because IEditController derives
    // from it.
    ComPtr<IPluginBase> base = controller.As<IPluginBase>();
    ASSERT_TRUE(base);
    EXPECT_EQ(static_cast<IPluginBase*>(controller.get()), base.get());
    EXPECT_FALSE(controller.As<IComponent>());
    ComPtr<IEditController> copy = controller;
    // The three are controller, base and copy; the refused query for IComponent added none.
    EXPECT_EQ(static_cast<Controller*>(controller.get())->ReferenceCount(), 3u);
}

} // namespace
