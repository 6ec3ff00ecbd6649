#include "catalogue/CInstTickers.h"

namespace {

const InstClassEntry kTickers[] = {
    {"CInstTicker10", &CreateInstOf<CInstTicker10>},
    {"CInstTicker25", &CreateInstOf<CInstTicker25>},
    {"CInstTicker40", &CreateInstOf<CInstTicker40>},
};

} // namespace

std::span<const InstClassEntry> GetTickerClasses() { return kTickers; }
