#pragma once
// The numbers the components' stored behaviour is written in (the C interface of the
// library's early releases) and what they are in the C++ interface of the release we
// build on, in one table.
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

struct LegacyConstant {
    int legacy;
    int current;
};

namespace legacy {

constexpr LegacyConstant kBgrToHsv{40, cv::COLOR_BGR2HSV};
constexpr LegacyConstant kBgrToGrey{6, cv::COLOR_BGR2GRAY};
constexpr LegacyConstant kClosing{3, cv::MORPH_CLOSE};
constexpr LegacyConstant kMedian{3, 13}; // the median filter and its aperture
constexpr LegacyConstant kCountOrAccuracy{3, cv::TermCriteria::COUNT | cv::TermCriteria::EPS};
constexpr LegacyConstant kFrameWidth{3, cv::CAP_PROP_FRAME_WIDTH};
constexpr LegacyConstant kFrameHeight{4, cv::CAP_PROP_FRAME_HEIGHT};
constexpr LegacyConstant kConvertRgb{16, cv::CAP_PROP_CONVERT_RGB};
constexpr LegacyConstant kBorderReflect101{4, cv::BORDER_REFLECT_101};

static_assert(kBgrToHsv.legacy == kBgrToHsv.current && kBgrToGrey.legacy == kBgrToGrey.current,
              "the colour conversion codes kept their numbers");

} // namespace legacy
