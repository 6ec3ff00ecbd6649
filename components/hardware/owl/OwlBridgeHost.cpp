#include "components/hardware/owl/OwlBridgeHost.h"

namespace {

class CNoRuntimeHost final : public OwlBridgeHost {
public:
    bool Bind() override { return false; }
    bool CreateBridge() override { return false; }
    std::optional<int> CallInt(const char*) override { return std::nullopt; }
    std::optional<std::string> CallText(const char*) override { return std::nullopt; }
    void Stop() override {}
};

} // namespace

std::unique_ptr<OwlBridgeHost> MakeDefaultOwlBridgeHost()
{
    return std::make_unique<CNoRuntimeHost>();
}
