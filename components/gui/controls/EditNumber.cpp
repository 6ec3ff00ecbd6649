#include "components/gui/controls/EditNumber.h"

#include "base/COptions.h"
#include "components/logic/evaluator/MathEvaluator.h"
#include "platform/win/Crt.h"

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

int32_t EditNumberToInt(double value)
{
    return crt::FloatToInt(value);
}

CString PrintEditFloat(float value)
{
    const char* format = GetOptions().displayExactFloats ? "%.8g" : "%g";
    return CString(crt::Format(format, double(value)).c_str());
}

CString PrintEditInt(int32_t value)
{
    return CString(crt::Format("%d", value).c_str());
}
