#pragma once
// The clock components: every 10, 25 or 40 ms, a trigger with a fresh call id from output
// connector 0 (the default tick of the ticker base).
#include "catalogue/CInstNamedComponent.h"
#include "catalogue/ComponentFactory.h"
#include "engine/events/CInstTickerBase.h"

#include <span>

class CInstTicker10 final : public CInstNamedComponent<CInstTickerBase<10>, 25748, 25747> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstTicker25 final : public CInstNamedComponent<CInstTickerBase<25>, 25750, 25749> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

class CInstTicker40 final : public CInstNamedComponent<CInstTickerBase<40>, 26248, 26247> {
public:
    using CInstNamedComponent::CInstNamedComponent;
};

// Their create functions, which the factory holds from its first use.
std::span<const InstClassEntry> GetTickerClasses();
