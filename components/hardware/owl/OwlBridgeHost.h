#pragma once
// What the energy monitor component asks of the managed runtime that hosts the vendor's
// bridge object: bind a runtime host, create the bridge in it, call one of the bridge's
// methods by name into an integer or a text, stop the host. No such runtime exists on
// this platform, so the default host answers that none is usable; tests give the
// component a host of their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class OwlBridgeHost {
public:
    virtual ~OwlBridgeHost() = default;

    // False when no runtime is usable.
    virtual bool Bind() = 0;
    // False when the bridge cannot be instantiated; a new bridge replaces the previous.
    virtual bool CreateBridge() = 0;
    // Nothing when the call failed.
    virtual std::optional<int> CallInt(const char* method) = 0;
    virtual std::optional<std::string> CallText(const char* method) = 0;
    virtual void Stop() = 0;
};

using OwlBridgeHostFactory = std::function<std::unique_ptr<OwlBridgeHost>()>;

// The platform's host: never binds.
std::unique_ptr<OwlBridgeHost> MakeDefaultOwlBridgeHost();
