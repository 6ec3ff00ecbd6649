// What a VST 2 product is named and the header its stream opens with.
#include "engine/modules/CInstCustom.h"
#include "engine/synth/CEngineRegistry.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/services/HostTransport.h"
#include "platform/mfc/CMemFile.h"
#include "shell/Vst2PluginHeader.h"
#include "tests/support/EngineBench.h"
#include "toolbox/export/Vst2Export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

namespace {

std::vector<BYTE> Written(const Vst2PluginHeader& header)
{
    return ArchiveBytes([&](CArchive& ar) { header.Save(ar); });
}

// Little-endian fields, as the header is laid out.
class Bytes {
public:
    template <class T>
    Bytes& Put(T value)
    {
        unsigned char raw[sizeof value];
        std::memcpy(raw, &value, sizeof value);
        m_bytes.insert(m_bytes.end(), raw, raw + sizeof value);
        return *this;
    }
    Bytes& Text(const char* text)
    {
        m_bytes.push_back(BYTE(std::strlen(text)));
        m_bytes.insert(m_bytes.end(), text, text + std::strlen(text));
        return *this;
    }
    std::vector<BYTE> m_bytes;
};

} // namespace

TEST(Vst2Export, TheProductIsNamedFromTheSettings)
{
    const struct {
        const char* name;
        bool is64;
        const char* path;
    } cases[] = {
        {"Synth", true, "/out/Synth (64).so"},
        {"Synth", false, "/out/Synth.so"},
        {"a/b:c", true, "/out/abc (64).so"},
        {"", false, "/out/noname.so"},
    };
    for (const auto& c : cases) {
        Vst2ExportSettings settings;
        settings.folder = "/out";
        settings.name = c.name;
        EXPECT_STREQ(Vst2ProductPath(settings, c.is64).GetString(), c.path) << c.name;
    }
}

TEST(Vst2Export, AModuleWithoutPresetStorageWritesCountsOfZeroAndTheUtcDate)
{
    CSynth synth;
    CInstCustom& module = *synth.GetTopModule();
    Vst2ExportSettings settings;
    settings.exportType = 1;
    settings.name = "Synth";
    settings.vendor = "Plexa";
    settings.pluginId = "abcd";
    settings.version = 3;
    settings.wavetableFiles = true;
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 23;
    when.tm_min = 30;
    const std::time_t now = timegm(&when);
    Bytes expected;
    expected.Put(int16_t(0)).Put(int16_t(0)).Text("abcd").Put(uint8_t(1)).Put(module.GetZoom())
        .Put(8.0f).Text("Synth").Text("Plexa").Put(int32_t(3)).Put(uint8_t(0))
        .Put(int16_t(5)).Put(int16_t(3)).Put(int16_t(2026)).Put(int16_t(157)).Put(uint8_t(0))
        .Put(int32_t(GetMaxCodeSize())).Put(int32_t(GetOptions().rubyTimeout))
        .Put(int32_t(synth.GetRegistry()->GetTriggerLimitMode()));
    EXPECT_EQ(Written(Vst2HeaderFor(module, settings, now)), expected.m_bytes);
}
