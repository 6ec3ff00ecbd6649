#include "catalogue/CInstTickers.h"

namespace {

const InstClassEntry kTickers[] = {
    {460, 0, &CreateInstOf<CInstTicker10>},
    {459, 0, &CreateInstOf<CInstTicker25>},
    {181, 0, &CreateInstOf<CInstTicker40>},
};

} // namespace

std::span<const InstClassEntry> GetTickerClasses() { return kTickers; }
