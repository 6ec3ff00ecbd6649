// Any typed text: a parse answers, an evaluation of a parsed text answers, folding never
// changes the value.
#include "components/logic/evaluator/MathEvaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    MathEvaluator::Evaluator evaluator;
    if (!evaluator.Parse(text.c_str()))
        return 0;
    double plain = 0.0;
    double folded = 0.0;
    if (!evaluator.Evaluate(plain, true) || !evaluator.Evaluate(folded) || !evaluator.Evaluate(folded))
        std::abort();
    if (!(plain == folded || (std::isnan(plain) && std::isnan(folded))))
        std::abort();
    return 0;
}
