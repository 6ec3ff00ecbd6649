// The OpenCV module: every call of the image components into the library, behind the
// function table of OpenCvModuleApi.h. Built as a shared object of its own and linked
// against the library's core, image processing, object detection, video, capture and
// optical flow parts; not against its window part, which would bring a toolkit of its own
// into the host's process.
#include "components/x86/vision/OpenCvModuleApi.h"
#include "components/x86/vision/module/LegacyConstants.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/optflow/motempl.hpp>
#include <opencv2/video/tracking.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Kept per thread, so a failure on one thread cannot overwrite the text another is still reading.
// Guarded hands out a pointer into this string, which holds until the same thread's next failure.
thread_local std::string t_error;
// Null until Start sets it; LogError and OpenVideoWriter test it first and stay quiet without it.
void (*g_log)(const char*) = nullptr;

// Runs op, turning anything it throws into the error text the table answers.
template <class Op> OpenCvError Guarded(Op op)
{
    // Null means op ran to its end. Whatever op had written before it threw stays written, so
    // outputs that must be clean after a failure are reset before the guard, as DetectColour and
    // ReadFrame do.
    try {
        op();
        return nullptr;
    } catch (const cv::Exception& e) {
        t_error = e.what();
    } catch (const std::exception& e) {
        t_error = e.what();
    } catch (...) {
        t_error = "unknown error";
    }
    return t_error.c_str();
}

// The library calls this on its error path before it throws, so a failure that Guarded catches is
// also told to the log. Returning 0 does not hold the exception back.
int LogError(int, const char*, const char* message, const char* file, int line, void*)
{
    if (g_log) {
        // Either text may be null, and a std::string must not be built from null, hence the empty
        // substitutes.
        std::string text = std::string("OpenCV: ") + (message ? message : "") + " (" + (file ? file : "") + ":" +
                           std::to_string(line) + ")\n";
        g_log(text.c_str());
    }
    return 0;
}

void Start(void (*log)(const char*))
{
    g_log = log;
    // Zero turns the library's own parallel loops off: its functions then run sequentially on the
    // thread that calls them.
    cv::setNumThreads(0);
    cv::redirectError(&LogError);
    // The library's own logger writes to the host's error stream and cannot be turned to
    // ours: it stays silent, and what fails is told to our log by the calls here.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

cv::Mat* NewMat() { return new cv::Mat(); }
void DeleteMat(cv::Mat* mat) { delete mat; }

// Fills a borrowed view: data points into the matrix's own buffer and holds until that matrix is
// reallocated or deleted. A null, empty or not two-dimensional matrix leaves the view zeroed.
void Describe(const cv::Mat* mat, OpenCvMatView* view)
{
    *view = {};
    if (!mat || mat->empty() || mat->dims != 2)
        return;
    view->rows = mat->rows;
    view->cols = mat->cols;
    view->channels = mat->channels();
    view->data = mat->data;
    // The distance between rows in bytes, which exceeds cols times channels when the matrix is a
    // part of a wider one.
    view->step = mat->step[0];
}

OpenCvError Create(cv::Mat* mat, int rows, int cols, int channels)
{
    // A matrix already of this size and type is zeroed in its existing buffer, so others that
    // share its pixels through Share turn black too.
    return Guarded([&] { *mat = cv::Mat::zeros(rows, cols, CV_8UC(channels)); });
}

// The given rows are wrapped for the length of the call, and both branches then write into mat's
// own pixels, so scan0 may go afterwards. Four bytes per pixel lose the fourth and become three
// channels; other counts are kept.
OpenCvError CopyRows(cv::Mat* mat, int rows, int cols, int bytesPerPixel, const uint8_t* scan0, ptrdiff_t stride)
{
    return Guarded([&] {
        // The constructor wants a writable pointer, but nothing below writes through it.
        const cv::Mat rowsGiven(rows, cols, CV_8UC(bytesPerPixel), const_cast<uint8_t*>(scan0), size_t(stride));
        if (bytesPerPixel == 4)
            cv::cvtColor(rowsGiven, *mat, cv::COLOR_BGRA2BGR);
        else
            rowsGiven.copyTo(*mat);
    });
}

// Padding in the target stays untouched. The row offset is computed in ptrdiff_t, so a negative
// stride fills the target upwards in memory. There is no guard, so mat must not be null.
void CopyOut(const cv::Mat* mat, uint8_t* target, ptrdiff_t stride)
{
    // elemSize covers all channels: 640 columns of three 8-bit channels make 1920 bytes.
    const size_t bytes = size_t(mat->cols) * mat->elemSize();
    for (int y = 0; y < mat->rows; ++y)
        std::memcpy(target + ptrdiff_t(y) * stride, mat->ptr(y), bytes);
}

// Edges are sought in one channel, so colour input goes through a temporary grey image. The
// closing false measures gradient strength as the sum of absolute derivatives, and both thresholds
// are on that scale.
OpenCvError Canny(const cv::Mat* in, cv::Mat* out, double first, double second, int aperture)
{
    return Guarded([&] {
        if (in->channels() == 1) {
            cv::Canny(*in, *out, first, second, aperture, false);
            return;
        }
        cv::Mat grey;
        cv::cvtColor(*in, grey, legacy::kBgrToGrey.current, 0);
        cv::Canny(grey, *out, first, second, aperture, false);
    });
}

// A width or height of 0 lets the library derive that side from its sigma; otherwise it must be
// odd and positive, or the call answers with error text.
OpenCvError GaussianBlur(const cv::Mat* in, cv::Mat* out, int width, int height, double sigmaX, double sigmaY)
{
    return Guarded([&] {
        cv::GaussianBlur(*in, *out, cv::Size(width, height), sigmaX, sigmaY, legacy::kBorderReflect101.current);
    });
}

// The mean of every point of the blob's outer contour, truncated towards zero.
void ContourCentre(const cv::Mat& labels, int label, const cv::Rect& box, OpenCvBlobResult* result)
{
    // One pixel of border around the box, so the contour of a blob at the edge closes.
    cv::Mat mask = cv::Mat::zeros(box.height + 2, box.width + 2, CV_8UC1);
    // A view into mask that already has the size and type compare produces, so the result lands
    // inside the border and not in a new buffer.
    cv::Mat inner = mask(cv::Rect(1, 1, box.width, box.height));
    // Comparing with this one label leaves out pixels of a neighbouring blob that reach into the
    // same box.
    cv::compare(labels(box), label, inner, cv::CMP_EQ);
    std::vector<std::vector<cv::Point>> contours;
    // The offset takes points back to image coordinates: the box's first column lies at x = 1 in
    // mask, and 1 + box.x - 1 is box.x.
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Point(box.x - 1, box.y - 1));
    if (contours.empty())
        return;
    const auto outer = std::max_element(contours.begin(), contours.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
    // A running mean, so no sum grows with the contour's length: x values 2, 4 and 9 give 2, then
    // 3, then 5.
    float meanX = 0, meanY = 0;
    float n = 0;
    for (const cv::Point& p : *outer) {
        n += 1;
        meanX += (float(p.x) - meanX) / n;
        meanY += (float(p.y) - meanY) / n;
    }
    result->centreX = int(meanX);
    result->centreY = int(meanY);
}

// Our blob analysis: a blob is an 8-connected region of non-zero pixels, its area the
// count of its pixels, its box the region's bounding rectangle.
void AnalyseBlobs(const cv::Mat& mask, cv::Mat& out, int minArea, OpenCvBlobResult* result)
{
    cv::Mat labels, stats, centroids;
    // Label 0 is the background and is counted in n, so n = 3 means two blobs, labelled 1 and 2.
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    out.setTo(cv::Scalar::all(0));
    int largest = 0;
    int largestArea = -1;
    for (int label = 1; label < n; ++label) {
        const int area = stats.at<int>(label, cv::CC_STAT_AREA);
        if (area < minArea)
            continue;
        // Counts up from what the caller left there, so result must arrive zeroed.
        ++result->count;
        // Paints each blob that passes the area test, not just the largest, through a mask built
        // over the whole image.
        out.setTo(cv::Scalar(255, 255, 255, 0), labels == label);
        // Strictly greater, so among blobs of equal area the lowest label stays.
        if (area > largestArea) {
            largestArea = area;
            largest = label;
        }
    }
    if (result->count == 0)
        return;
    const cv::Rect box(stats.at<int>(largest, cv::CC_STAT_LEFT), stats.at<int>(largest, cv::CC_STAT_TOP),
                       stats.at<int>(largest, cv::CC_STAT_WIDTH), stats.at<int>(largest, cv::CC_STAT_HEIGHT));
    result->x = float(box.x);
    result->y = float(box.y);
    result->width = float(box.width);
    result->height = float(box.height);
    ContourCentre(labels, largest, box, result);
}

// count covers the blobs of at least minArea pixels, while box and centre describe the largest of
// them. With count 0 the rest of the result stays zero and out is all zero.
OpenCvError DetectColour(const cv::Mat* in, cv::Mat* out, const double lower[3], const double upper[3], int minArea,
                         OpenCvBlobResult* result)
{
    *result = {};
    return Guarded([&] {
        cv::Mat hsv, mask;
        cv::cvtColor(*in, hsv, legacy::kBgrToHsv.current);
        // The bounds given keep lower <= v < upper; inRange keeps both ends of whole bounds.
        cv::Scalar low, high;
        // Pixel values are whole, so rounding up carries the half-open range over: a lower bound
        // of 10.5 becomes 11, an upper bound of 20 becomes 19 and one of 20.5 becomes 20.
        for (int i = 0; i < 3; ++i) {
            low[i] = std::ceil(lower[i]);
            high[i] = std::ceil(upper[i]) - 1;
        }
        cv::inRange(hsv, low, high, mask);
        const cv::Mat element = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(11, 11), cv::Point(5, 5));
        // Closing comes first so that the pieces of a broken blob are joined before the median,
        // which would otherwise wipe out the small ones as specks.
        cv::morphologyEx(mask, mask, legacy::kClosing.current, element, cv::Point(-1, -1), 1);
        cv::medianBlur(mask, mask, legacy::kMedian.current);
        if (out->rows != in->rows || out->cols != in->cols || out->type() != CV_8UC4)
            out->create(in->rows, in->cols, CV_8UC4);
        AnalyseBlobs(mask, *out, minArea, result);
    });
}

} // namespace

// What a tracker keeps between images. StartTracking learns histogram and window and TrackStep
// uses them; the other matrices are recomputed for each image and are members so that their
// buffers are reused.
struct OpenCvTracker {
    // Thirty bins over the 180 hue values make six hues a bin: hue 13 falls into bin 2.
    static constexpr int kBins = 30;
    static constexpr int kValueMax = 256;
    cv::Mat hsv, hue, mask, backProjection;
    cv::Mat histogram;
    cv::Rect window;
};

namespace {

OpenCvTracker* NewTracker() { return new OpenCvTracker(); }
void DeleteTracker(OpenCvTracker* tracker) { delete tracker; }

// Compares with the hue plane of the last image the tracker converted; a tracker that has
// converted none fits no image.
bool TrackerFits(const OpenCvTracker* tracker, const cv::Mat* image)
{
    return !tracker->hue.empty() && tracker->hue.size() == image->size();
}

// The hue plane and the mask of saturated and bright enough pixels; a value minimum above
// the maximum is swapped with it.
void MakeHueAndMask(OpenCvTracker& t, const cv::Mat& image, int saturationMin, int valueMin)
{
    cv::cvtColor(image, t.hsv, legacy::kBgrToHsv.current);
    // With valueMin 50 the values kept are 50 to 255. With 300 the swap gives 256 to 299, which no
    // 8-bit value reaches, so the mask is empty.
    const int low = std::min(valueMin, OpenCvTracker::kValueMax);
    const int high = std::max(valueMin, OpenCvTracker::kValueMax);
    // The bounds exclude their upper end, as the tracker's mask always has.
    cv::inRange(t.hsv, cv::Scalar(0, saturationMin, low), cv::Scalar(179, 255, high - 1), t.mask);
    cv::extractChannel(t.hsv, t.hue, 0);
}

OpenCvError StartTracking(OpenCvTracker* t, const cv::Mat* image, const int window[4], int saturationMin, int valueMin)
{
    return Guarded([&] {
        MakeHueAndMask(*t, *image, saturationMin, valueMin);
        // The clipped rectangle serves the histogram alone; the window stored at the end is the
        // one given.
        const cv::Rect rect = cv::Rect(window[0], window[1], window[2], window[3]) & cv::Rect(0, 0, image->cols, image->rows);
        if (rect.empty())
            CV_Error(cv::Error::StsBadArg, "the area to track lies outside the image");
        const int channels[] = {0};
        const int bins[] = {OpenCvTracker::kBins};
        const float range[] = {0, 180};
        const float* ranges[] = {range};
        // Views into the two planes, so calcHist counts pixels inside the rectangle, and of those
        // just the ones the mask admits.
        cv::Mat hueRoi = t->hue(rect), maskRoi = t->mask(rect);
        cv::calcHist(&hueRoi, 1, channels, maskRoi, t->histogram, 1, bins, ranges, true, false);
        double largest = 0;
        cv::minMaxLoc(t->histogram, nullptr, &largest);
        // Scales the fullest bin to 255: if that holds 40 pixels, a bin of 10 becomes 63.75. When
        // the mask admitted no pixel the factor is 0, which avoids dividing by zero.
        t->histogram.convertTo(t->histogram, -1, largest > 0 ? 255.0 / largest : 0.0);
        t->window = cv::Rect(window[0], window[1], window[2], window[3]);
    });
}

// Replaces each hue by its histogram weight and lets CamShift move the window towards the densest
// weights. It relies on StartTracking's histogram, and the window found is where the next call
// starts, so images must come in order.
OpenCvError TrackStep(OpenCvTracker* t, const cv::Mat* image, int saturationMin, int valueMin, OpenCvTrackedBox* box)
{
    return Guarded([&] {
        MakeHueAndMask(*t, *image, saturationMin, valueMin);
        const int channels[] = {0};
        const float range[] = {0, 180};
        const float* ranges[] = {range};
        cv::calcBackProject(&t->hue, 1, channels, t->histogram, t->backProjection, ranges, 1.0, true);
        // The mask holds 0 or 255, so this either clears a weight or leaves it whole.
        cv::bitwise_and(t->backProjection, t->mask, t->backProjection);
        // The search ends after ten rounds or once the window moves by less than one pixel.
        const cv::TermCriteria criteria(legacy::kCountOrAccuracy.current, 10, 1.0);
        // Writes the new window back into t->window. The library's angle runs clockwise in the
        // image and goes out negated: 30 becomes -30.
        const cv::RotatedRect found = cv::CamShift(t->backProjection, t->window, criteria);
        *box = {found.center.x, found.center.y, found.size.width, found.size.height, -found.angle};
    });
}

} // namespace

struct OpenCvCascade {
    cv::CascadeClassifier classifier;
};

namespace {

// A null or empty path, a failed load and an exception all end in null, and the unique_ptr then
// frees the cascade. On success the caller owns it until DeleteCascade.
OpenCvCascade* LoadCascade(const char* path)
{
    auto cascade = std::make_unique<OpenCvCascade>();
    bool loaded = false;
    Guarded([&] { loaded = path && *path && cascade->classifier.load(path) && !cascade->classifier.empty(); });
    return loaded ? cascade.release() : nullptr;
}

void DeleteCascade(OpenCvCascade* cascade) { delete cascade; }

// count is the number of hits and the box is the library's first one. With biggestOnly the hits
// shrink to the one of largest area, so count is 1. No hits leave the result zero.
OpenCvError DetectObjects(OpenCvCascade* cascade, const cv::Mat* image, int minSize, bool biggestOnly, int flags,
                          OpenCvDetection* result)
{
    *result = {};
    return Guarded([&] {
        std::vector<cv::Rect> found;
        const int side = std::max(minSize, 0);
        // Cascades of the current format take no flags: the largest one is chosen here.
        cascade->classifier.detectMultiScale(*image, found, 1.1, 3, flags, cv::Size(side, side));
        if (found.empty())
            return;
        cv::Rect first = found.front();
        if (biggestOnly) {
            first = *std::max_element(found.begin(), found.end(),
                                      [](const cv::Rect& a, const cv::Rect& b) { return a.area() < b.area(); });
            found.assign(1, first);
        }
        *result = {int(found.size()), first.x, first.y, first.width, first.height};
    });
}

} // namespace

// After an update, ring[last] holds the newest silhouette and the other three slots the latest
// grey images. history stores, for each pixel, the timestamp of its last motion.
struct OpenCvMotion {
    static constexpr int kRing = 4;
    cv::Mat ring[kRing];
    int last = 0;
    cv::Mat history, orientation, mask, segmentation;
};

namespace {

OpenCvMotion* NewMotion() { return new OpenCvMotion(); }
void DeleteMotion(OpenCvMotion* motion) { delete motion; }

// The history's images anew, all zero, for images of size.
void RemakeMotion(OpenCvMotion& m, cv::Size size)
{
    // With zeroed slots the next three images are compared with black, so bright areas count as
    // motion until the ring is filled again.
    for (cv::Mat& slot : m.ring)
        slot = cv::Mat::zeros(size, CV_8UC1);
    m.history = cv::Mat::zeros(size, CV_32FC1);
    m.orientation.create(size, CV_32FC1);
    m.segmentation.create(size, CV_32FC1);
    m.mask.create(size, CV_8UC1);
}

OpenCvError UpdateMotion(OpenCvMotion* m, const cv::Mat* in, cv::Mat* out, int threshold, double timestamp,
                         double duration, double maxDelta, double minDelta, OpenCvMotionRegions* regions)
{
    // Cleared ahead of the guard, so a call that fails early does not leave the previous image's
    // regions behind.
    for (std::vector<float>* array : regions->arrays)
        array->clear();
    return Guarded([&] {
        if (m->history.empty() || m->history.size() != in->size())
            RemakeMotion(*m, in->size());
        cv::cvtColor(*in, m->ring[m->last], legacy::kBgrToGrey.current);
        const int previous = m->last;
        // Image k goes into slot k % 4 and is compared with the slot after it, which holds image k
        // - 3. Counting from 0, image 5 lies in slot 1 and meets image 2 in slot 2, which the
        // difference then overwrites.
        m->last = (m->last + 1) % OpenCvMotion::kRing;
        cv::Mat& silhouette = m->ring[m->last];
        cv::absdiff(m->ring[previous], silhouette, silhouette);
        // Changed pixels become 1 and not 255, so that the norm taken per region below is a count
        // of them.
        cv::threshold(silhouette, silhouette, threshold, 1, cv::THRESH_BINARY);
        cv::motempl::updateMotionHistory(silhouette, m->history, timestamp, duration);
        // Turns age into brightness: at timestamp 10 with duration 2, a stamp of 10 gives 255, one
        // of 9 about 128, and 8 or older gives 0 because the conversion saturates.
        m->history.convertTo(m->mask, CV_8U, 255.0 / duration, (duration - timestamp) * 255.0 / duration);
        if (out->size() != in->size() || out->type() != CV_8UC4)
            out->create(in->size(), CV_8UC4);
        out->setTo(cv::Scalar::all(0));
        // Has to come before calcMotionGradient, which overwrites mask with its own choice of
        // pixels.
        cv::insertChannel(m->mask, *out, 0);
        cv::motempl::calcMotionGradient(m->history, m->mask, m->orientation, maxDelta, minDelta, 3);
        std::vector<cv::Rect> components;
        cv::motempl::segmentMotion(m->history, m->segmentation, components, timestamp, maxDelta);
        for (const cv::Rect& r : components) {
            // A region of 60 x 39 is dropped, one of 60 x 40 goes on.
            if (r.width + r.height < 100)
                continue;
            // Subtracting from 360 reverses the sense of rotation: 90 becomes 270.
            const double direction = 360.0 - cv::motempl::calcGlobalOrientation(m->orientation(r), m->mask(r),
                                                                                 m->history(r), timestamp, duration);
            // At least a twentieth of the region must have changed in this image: 150 pixels for
            // one of 60 x 50.
            const double moving = cv::norm(silhouette(r), cv::NORM_L1);
            if (moving < r.width * r.height * 0.05)
                continue;
            // The five arrays run in parallel: the same index in each belongs to the same region.
            regions->arrays[0]->push_back(float(r.x + r.width / 2));
            regions->arrays[1]->push_back(float(r.y + r.height / 2));
            regions->arrays[2]->push_back(float(r.width));
            regions->arrays[3]->push_back(float(r.height));
            regions->arrays[4]->push_back(float(direction));
        }
    });
}

} // namespace

struct OpenCvCapture {
    cv::VideoCapture capture;
};

namespace {

// Takes the capture over and lets it go to the caller when it is open; otherwise it is destroyed
// on return and the answer is null.
OpenCvCapture* Opened(std::unique_ptr<OpenCvCapture> capture, bool opened)
{
    return opened && capture->capture.isOpened() ? capture.release() : nullptr;
}

OpenCvCapture* OpenCamera(int index)
{
    auto capture = std::make_unique<OpenCvCapture>();
    bool opened = false;
    Guarded([&] { opened = capture->capture.open(index, cv::CAP_V4L2); });
    return Opened(std::move(capture), opened);
}

OpenCvCapture* OpenCaptureFile(const char* path)
{
    auto capture = std::make_unique<OpenCvCapture>();
    bool opened = false;
    Guarded([&] { opened = path && *path && capture->capture.open(path, cv::CAP_ANY); });
    return Opened(std::move(capture), opened);
}

void DeleteCapture(OpenCvCapture* capture) { delete capture; }

// property is a legacy number, so 3 is passed on as the frame width. A number outside the table
// answers false without reaching the capture, and so does a set that throws.
bool SetCaptureProperty(OpenCvCapture* capture, int property, double value)
{
    static constexpr LegacyConstant kProperties[] = {legacy::kFrameWidth, legacy::kFrameHeight, legacy::kConvertRgb};
    bool taken = false;
    for (const LegacyConstant& p : kProperties) {
        if (p.legacy == property)
            Guarded([&] { taken = capture->capture.set(p.current, value); });
    }
    return taken;
}

// An exception comes back as error text, while a missing or empty frame, as at the end of a file,
// shows as got false with no error.
OpenCvError ReadFrame(OpenCvCapture* capture, cv::Mat* frame, bool* got)
{
    *got = false;
    return Guarded([&] {
        if (capture->capture.grab() && capture->capture.retrieve(*frame, 0))
            *got = !frame->empty() && frame->cols > 0 && frame->rows > 0;
    });
}

OpenCvError Mirror(cv::Mat* mat)
{
    // Code 1 swaps left and right. It works in place, so matrices sharing these pixels are
    // mirrored too.
    return Guarded([&] { cv::flip(*mat, *mat, 1); });
}

// Copies the header and takes a reference, so both matrices name the same pixels and a change in
// place shows in both. Copy is the call that duplicates them.
void Share(cv::Mat* to, const cv::Mat* from) { *to = *from; }

OpenCvError ToArgb(const cv::Mat* mat, uint32_t* target, ptrdiff_t stridePixels)
{
    return Guarded([&] {
        // Wraps the caller's memory; its size and type already match what the conversions produce,
        // so they write straight into target. The stride counts four-byte pixels. On x86 the bytes
        // 10, 20, 30, 255 read as 0xFF1E140A.
        cv::Mat bgra(mat->rows, mat->cols, CV_8UC4, target, size_t(stridePixels) * 4);
        switch (mat->channels()) {
        case 1:
            cv::cvtColor(*mat, bgra, cv::COLOR_GRAY2BGRA);
            break;
        case 3:
            cv::cvtColor(*mat, bgra, cv::COLOR_BGR2BGRA);
            break;
        case 4:
            mat->copyTo(bgra);
            // The fourth byte of a result is no transparency.
            for (int y = 0; y < bgra.rows; ++y)
                for (uint8_t* p = bgra.ptr(y) + 3; p < bgra.ptr(y) + bgra.cols * 4; p += 4)
                    *p = 255;
            break;
        default:
            CV_Error(cv::Error::BadNumChannels, "an image of this many channels cannot be shown");
        }
    });
}

} // namespace

struct OpenCvVideoWriter {
    cv::VideoWriter writer;
    cv::Mat colours; // a frame of one or four channels as three
};

namespace {

OpenCvError Copy(const cv::Mat* in, cv::Mat* out)
{
    return Guarded([&] { *out = in->clone(); });
}

OpenCvVideoWriter* OpenVideoWriter(const char* path, int fourcc, double fps, int width, int height)
{
    auto made = std::make_unique<OpenCvVideoWriter>();
    // Only the FFmpeg back end writes these files; the others would only try and print.
    const OpenCvError error = Guarded(
        [&] { made->writer.open(path, cv::CAP_FFMPEG, fourcc, fps, cv::Size(width, height), true); });
    // Opening can fail by throwing or by leaving the writer closed, so both are tested.
    if (error || !made->writer.isOpened()) {
        if (g_log) {
            const auto tag = uint32_t(fourcc);
            // The four letters lie lowest byte first: 0x4D, 0x4A, 0x50, 0x47 read as MJPG.
            const char code[5] = {char(tag & 0xFF), char(tag >> 8 & 0xFF), char(tag >> 16 & 0xFF), char(tag >> 24), 0};
            const std::string text = std::string("OpenCV: no video writer for ") + path + " (" + code + ", " +
                                     std::to_string(width) + " x " + std::to_string(height) + ")" +
                                     (error ? std::string(": ") + error : std::string()) + "\n";
            g_log(text.c_str());
        }
        return nullptr;
    }
    return made.release();
}

// The writer is opened for colour and wants three channels, so grey and four-channel frames are
// converted into the reused colours buffer first.
OpenCvError WriteVideoFrame(OpenCvVideoWriter* w, const cv::Mat* frame)
{
    return Guarded([&] {
        switch (frame->channels()) {
        case 1:
            cv::cvtColor(*frame, w->colours, cv::COLOR_GRAY2BGR);
            w->writer.write(w->colours);
            break;
        case 4:
            cv::cvtColor(*frame, w->colours, cv::COLOR_BGRA2BGR);
            w->writer.write(w->colours);
            break;
        default:
            w->writer.write(*frame);
        }
    });
}

void CloseVideoWriter(OpenCvVideoWriter* w)
{
    // Released inside the guard, so that an exception while the file is finished does not reach
    // the caller.
    if (w)
        Guarded([&] { w->writer.release(); });
    delete w;
}

// Filled by position, so the entries must keep the field order of OpenCvModuleApi; the first one
// is the table's size as this module was built with it.
const OpenCvModuleApi kApi = {
    sizeof(OpenCvModuleApi), &Start, &NewMat, &DeleteMat, &Describe, &Create, &CopyRows, &CopyOut,
    &Canny, &GaussianBlur, &DetectColour, &NewTracker, &DeleteTracker, &StartTracking, &TrackStep, &TrackerFits,
    &LoadCascade, &DeleteCascade, &DetectObjects, &NewMotion, &DeleteMotion, &UpdateMotion,
    &OpenCamera, &OpenCaptureFile, &DeleteCapture, &SetCaptureProperty, &ReadFrame, &Mirror, &Share, &ToArgb,
    &Copy, &OpenVideoWriter, &WriteVideoFrame, &CloseVideoWriter,
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up as plain text. The table is
// static and stays valid while the module is loaded.
extern "C" __attribute__((visibility("default"))) const OpenCvModuleApi* CorvaneOpenCvModule()
{
    return &kApi;
}
