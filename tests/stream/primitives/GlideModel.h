#pragma once
// The stream glide of one lane in float steps, as a reference: every 128th sample a changed
// target restarts the count at the length, the slope is taken from the remaining distance
// and count, and a count of 1 sets the output to the target.
#include <algorithm>

struct GlideModel {
    float cnt = 0, prevIn = 0, step = 0, v = 0;
    float Sample(int counter, float target, float length)
    {
        if (counter % 128 == 0) {
            const bool changed = !(prevIn == target);
            const bool active = !(cnt <= 0.0f);
            const float restart = changed && active ? (length + 128.0f) - cnt : 0.0f;
            cnt = std::max(cnt - 128.0f + restart, 1.0f);
            step = cnt > 1.0f ? (target - v) / cnt : 0.0f;
            if (step == 0.0f)
                v = target;
            prevIn = target;
        }
        v = v + step;
        return v;
    }
};
