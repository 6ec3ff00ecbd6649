#include "components/hardware/owl/OwlAnswer.h"

#include "base/StringUtils.h"
#include "platform/win/Crt.h"

OwlReadings ParseOwlAnswer(const std::string& answer, int selectedId)
{
    OwlReadings readings;
    std::vector<CString> pieces;
    SplitString(CString(answer.c_str()), pieces, ",", true, false);
    if (pieces.empty())
        return readings;
    const int announced = crt::atol(pieces[0].GetString());
    for (int i = 0; i < announced && size_t(2 * i + 2) < pieces.size(); ++i) {
        const int id = crt::atol(pieces[size_t(2 * i + 1)].GetString());
        const float reading = float(crt::atof(pieces[size_t(2 * i + 2)].GetString()));
        readings.ids.push_back(id);
        readings.values.push_back(reading);
        const bool selected = selectedId == 0 ? (i == 0 || id == 0) : id == selectedId;
        if (selected)
            readings.value = reading;
    }
    return readings;
}
