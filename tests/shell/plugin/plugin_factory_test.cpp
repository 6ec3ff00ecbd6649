// The factory: what it says of the product and its class, and the instances it makes.
#include "platform/vst3/Vst3Strings.h"
#include "shell/plugin/PluginFactory.h"
#include "tests/shell/plugin/PluginBench.h"

#include <gtest/gtest.h>

using namespace vst3;

namespace {

CPluginInfo Record()
{
    CPluginInfo info;
    info.m_name = "Synth One";
    info.m_vendor = "Brackwater";
    info.m_url = "https://brackwater.invalid";
    info.m_email = "plugins@brackwater.invalid";
    info.m_version = 7;
    info.m_typeIndex = 19;
    // Gives the bytes 0xA0 to 0xAF in order, so a swapped byte would show in the class id's text
    // form.
    for (int i = 0; i < 16; ++i)
        info.m_classId[i] = uint8_t(0xA0 + i);
    return info;
}

ComPtr<CPluginFactory> Factory(const CPluginInfo& info)
{
    // Adopt takes over the reference the new object starts with, so the factory is freed when the
    // returned pointer goes.
    return ComPtr<CPluginFactory>::Adopt(new CPluginFactory(info));
}

TEST(PluginFactory, DescribesTheProductAndItsClass)
{
    ComPtr<CPluginFactory> factory = Factory(Record());
    PFactoryInfo info = {};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Brackwater");
    EXPECT_STREQ(info.url, "https://brackwater.invalid");
    EXPECT_STREQ(info.email, "plugins@brackwater.invalid");
    EXPECT_EQ(info.flags, 16);
    ASSERT_EQ(factory->countClasses(), 1);

    PClassInfo2 c = {};
    ASSERT_EQ(factory->getClassInfo2(0, &c), kResultOk);
    EXPECT_STREQ(c.name, "Synth One");
    EXPECT_STREQ(c.category, "Audio Module Class");
    // Follows from the type index 19 in the record; the default record in the next test reads
    // "Fx".
    EXPECT_STREQ(c.subCategories, "Instrument");
    EXPECT_STREQ(c.vendor, "");
    EXPECT_STREQ(c.version, "1.7.0.0");
    EXPECT_STREQ(c.sdkVersion, "VST 3.6.13");
    EXPECT_EQ(c.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(c.classFlags, 0u);
    EXPECT_EQ(UidToString(c.cid), "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");

    PClassInfo plain = {};
    ASSERT_EQ(factory->getClassInfo(0, &plain), kResultOk);
    EXPECT_STREQ(plain.name, "Synth One");
    PClassInfoW wide = {};
    ASSERT_EQ(factory->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(Utf16ToUtf8(FieldText(wide.version)), "1.7.0.0");
    // With one class only index 0 is valid, so 1 is the first index to be refused.
    EXPECT_EQ(factory->getClassInfo2(1, &c), kInvalidArgument);
    EXPECT_EQ(factory->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST(PluginFactory, TheDefaultRecordAndLongTexts)
{
    CPluginInfo info;
    info.m_name = ::CString(std::string(200, 'n').c_str());
    ComPtr<CPluginFactory> factory = Factory(info);
    PClassInfo2 c = {};
    ASSERT_EQ(factory->getClassInfo2(0, &c), kResultOk);
    EXPECT_STREQ(c.version, "1.1.0.0");
    EXPECT_STREQ(c.subCategories, "Fx");
    // The 200 characters are cut to 63, which leaves room for the terminating zero in a
    // 64-character field.
    EXPECT_EQ(std::string(c.name), std::string(63, 'n'));
}

TEST(PluginFactory, MakesInstancesOfItsClassOnly)
{
    PluginBench bench;
    // createInstance builds from the installed schematic, so this has to come first.
    PluginBench::Install(bench.Stream());
    const CPluginInfo info = Record();
    ComPtr<CPluginFactory> factory = Factory(info);
    const char* cid = reinterpret_cast<const char*>(info.m_classId);
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(cid, IComponent::iid.data(), &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    // The void pointer holds the interface that was asked for by iid, so it may be cast to
    // IComponent and to nothing else.
    auto* component = static_cast<IComponent*>(obj);
    void* processor = nullptr;
    EXPECT_EQ(component->queryInterface(IAudioProcessor::iid.data(), &processor), kResultOk);
    // queryInterface added a reference; without this release the count below would not reach 0.
    static_cast<IAudioProcessor*>(processor)->release();
    EXPECT_EQ(component->release(), 0u);

    const Uid other = MakeUid(1, 2, 3, 4);
    EXPECT_EQ(factory->createInstance(other.data(), IComponent::iid.data(), &obj), kNoInterface);
    // obj still held the address of the released component, so null here shows that the factory
    // clears it on failure.
    EXPECT_EQ(obj, nullptr);
    // A schematic that does not read gives no instance.
    PluginBench::Install({1, 2, 3});
    // The class id is right this time, so the failure is reported as kResultFalse and not as
    // kNoInterface.
    EXPECT_EQ(factory->createInstance(cid, IComponent::iid.data(), &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
}

TEST(PluginFactory, TheProcessFactoryIsBuiltOnceAndKept)
{
    PluginBench bench;
    PluginBench::Install(bench.Stream());
    IPluginFactory* first = GetProcessPluginFactory();
    ASSERT_NE(first, nullptr);
    IPluginFactory* second = GetProcessPluginFactory();
    EXPECT_EQ(first, second);
    // Three references exist at this point: the process's own and one from each call. The releases
    // therefore leave 2 and then 1.
    EXPECT_EQ(second->release(), 2u);
    EXPECT_EQ(first->release(), 1u); // the process keeps its own
}

} // namespace
