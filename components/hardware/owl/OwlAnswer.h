#pragma once
// The bridge's "query" answer: the number of readings, then pairs of channel id and
// reading, comma-separated ("2,1,230.5,2,12.75"). Numbers are read as in the C locale,
// whatever the process's locale; the announced number bounds the readings taken but
// sizes nothing.
#include <string>
#include <vector>

struct OwlReadings {
    std::vector<int> ids;
    std::vector<float> values;
    // The reading of the selected id; with id 0 the first reading or one of id 0, a
    // later match replacing an earlier one. 0 without a match.
    float value = 0;
};

OwlReadings ParseOwlAnswer(const std::string& answer, int selectedId);
