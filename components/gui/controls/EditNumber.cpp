#include "components/gui/controls/EditNumber.h"

#include "components/logic/evaluator/MathEvaluator.h"

#include <cmath>

double ReadEditNumber(const CString& text)
{
    MathEvaluator::Evaluator evaluator;
    double value = 0.0;
    if (!evaluator.Parse(text.GetString()) || !evaluator.Evaluate(value))
        return 0.0;
    // An infinity or NaN would travel on into every component that reads the value.
    return std::isfinite(value) ? value : 0.0;
}
