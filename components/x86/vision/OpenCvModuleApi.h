#pragma once
// The function table of our OpenCV module: a shared object of our own, linked against the
// OpenCV libraries and carried inside the 32-bit deliverable, which loads it from memory
// at the first OpenCV check. Nothing else in the deliverable links OpenCV, so a product
// loads and plays where the libraries are absent; the image components reach the library
// only through this table and hand its matrices around as opaque pointers.
//
// Every operation that the library can fail answers null on success, else the text of
// the library's error, valid until the next call on the same thread. No exception ever
// leaves the module.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cv {
class Mat;
}

// A matrix's shape and pixels as the components read them: 8-bit elements, channels per
// pixel, step bytes from one row to the next.
struct OpenCvMatView {
    int rows = 0;
    int cols = 0;
    int channels = 0;
    uint8_t* data = nullptr;
    size_t step = 0;
};

using OpenCvError = const char*;

// The colour detector's result: the blobs of at least the minimum area, the largest
// one's box and the mean of its outer contour's points.
struct OpenCvBlobResult {
    int count = 0;
    float x = 0, y = 0, width = 0, height = 0;
    int centreX = 0, centreY = 0;
};

// The colour tracker's state inside the module: its images, hue histogram and window.
struct OpenCvTracker;

// A tracked box: centre, size and angle (degrees) of the rotated rectangle found.
struct OpenCvTrackedBox {
    float centreX = 0, centreY = 0, width = 0, height = 0, angle = 0;
};

// A loaded object detector (a classifier cascade).
struct OpenCvCascade;

// The detector's result: how many objects, and the first (or the largest) one's box.
struct OpenCvDetection {
    int count = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// The motion detector's history inside the module.
struct OpenCvMotion;

// A frame source of the library: a camera, or a video file or numbered picture files.
struct OpenCvCapture;

// An open video file being written.
struct OpenCvVideoWriter;

// The moving regions of one motion step, one entry each: centre X, centre Y, width,
// height and direction (degrees), in this order.
struct OpenCvMotionRegions {
    std::vector<float>* arrays[5];
};

struct OpenCvModuleApi {
    // sizeof(OpenCvModuleApi) of the module's build: a table of another layout is refused.
    uint32_t size;
    // Once, before anything else: the library's own thread pool is switched off (a step
    // runs only on the thread that triggered it) and its error printing goes to log.
    void (*start)(void (*log)(const char* text));

    cv::Mat* (*newMat)();
    void (*deleteMat)(cv::Mat* mat);
    void (*describe)(const cv::Mat* mat, OpenCvMatView* view);
    // An 8-bit matrix of rows × cols × channels (1 to 4), all zero.
    OpenCvError (*create)(cv::Mat* mat, int rows, int cols, int channels);
    // The mat becomes rows × cols × 3 holding rows of cols pixels of bytesPerPixel (3, or
    // 4 whose fourth byte is left out), read stride bytes apart from scan0.
    OpenCvError (*copyRows)(cv::Mat* mat, int rows, int cols, int bytesPerPixel, const uint8_t* scan0,
                            ptrdiff_t stride);
    // The mat's pixels into rows stride bytes apart (stride at least cols × channels).
    void (*copyOut)(const cv::Mat* mat, uint8_t* target, ptrdiff_t stride);

    // Edges of the grey image (the input itself when it has one channel); aperture 3, 5 or 7.
    OpenCvError (*canny)(const cv::Mat* in, cv::Mat* out, double first, double second, int aperture);
    // Kernel sizes odd and at least 1; sigmas at least 0.
    OpenCvError (*gaussianBlur)(const cv::Mat* in, cv::Mat* out, int width, int height, double sigmaX,
                                double sigmaY);
    // The pixels whose HSV (hue 0 to 180) lies in [lower, upper) become a mask, closed and
    // median-filtered; its blobs of at least minArea are drawn white into out (4 channels
    // of in's size, black elsewhere) and described in result.
    OpenCvError (*detectColour)(const cv::Mat* in, cv::Mat* out, const double lower[3], const double upper[3],
                                int minArea, OpenCvBlobResult* result);

    OpenCvTracker* (*newTracker)();
    void (*deleteTracker)(OpenCvTracker* tracker);
    // Learns the hue histogram of the window (x, y, width, height) of image, counting only
    // pixels of at least the saturation and value minimums; the window becomes the search
    // window. Images of another size than the tracker's remake its images first.
    OpenCvError (*startTracking)(OpenCvTracker* tracker, const cv::Mat* image, const int window[4],
                                 int saturationMin, int valueMin);
    // One CamShift step from the search window; the angle is negated as the box's.
    OpenCvError (*trackStep)(OpenCvTracker* tracker, const cv::Mat* image, int saturationMin, int valueMin,
                             OpenCvTrackedBox* box);
    // Whether the tracker's images have image's size (they are made at the first start).
    bool (*trackerFits)(const OpenCvTracker* tracker, const cv::Mat* image);

    // Null when the file does not load as a cascade (missing, a folder, not a cascade, or
    // of a format the library no longer reads).
    OpenCvCascade* (*loadCascade)(const char* path);
    void (*deleteCascade)(OpenCvCascade* cascade);
    // Objects of at least minSize × minSize pixels (0: the cascade's own smallest), with
    // scale steps of 1.1 and at least 3 neighbouring detections; biggestOnly keeps the
    // largest one alone.
    OpenCvError (*detectObjects)(OpenCvCascade* cascade, const cv::Mat* image, int minSize, bool biggestOnly,
                                 int flags, OpenCvDetection* result);

    OpenCvMotion* (*newMotion)();
    void (*deleteMotion)(OpenCvMotion* motion);
    // One step of the motion history at timestamp (seconds): the picture of the history
    // goes into the first channel of out (a 4-channel matrix of in's size), the regions
    // moving in it into regions (emptied first).
    OpenCvError (*updateMotion)(OpenCvMotion* motion, const cv::Mat* in, cv::Mat* out, int threshold,
                                double timestamp, double duration, double maxDelta, double minDelta,
                                OpenCvMotionRegions* regions);

    // Null when no camera answers the index (-1: the first one there is).
    OpenCvCapture* (*openCamera)(int index);
    // A video file, or numbered picture files named by a pattern ("frame%02d.png").
    OpenCvCapture* (*openCaptureFile)(const char* path);
    void (*deleteCapture)(OpenCvCapture* capture);
    // A property by its stored number (3 frame width, 4 frame height, 16 convert to RGB);
    // false when the capture does not take it.
    bool (*setCaptureProperty)(OpenCvCapture* capture, int property, double value);
    // Grabs the next frame and retrieves it into frame, over the capture's own pixels
    // where it keeps them; got false when there is none.
    OpenCvError (*readFrame)(OpenCvCapture* capture, cv::Mat* frame, bool* got);
    // Left to right, in place.
    OpenCvError (*mirror)(cv::Mat* mat);
    // to becomes a header of from's pixels (shared, counted where from counts them).
    void (*share)(cv::Mat* to, const cv::Mat* from);
    // The mat's pixels (1, 3 or 4 channels) as opaque 0xAARRGGBB values into rows
    // stridePixels apart.
    OpenCvError (*toArgb)(const cv::Mat* mat, uint32_t* target, ptrdiff_t stridePixels);

    // out becomes a copy of in in pixel memory of its own, whatever it shared before.
    OpenCvError (*copy)(const cv::Mat* in, cv::Mat* out);

    // Null when the library cannot make a colour video of that codec (four characters,
    // the first in the lowest byte), rate and frame size under the name.
    OpenCvVideoWriter* (*openVideoWriter)(const char* path, int fourcc, double fps, int width, int height);
    // One frame; of one or four channels it is written as its three colours.
    OpenCvError (*writeVideoFrame)(OpenCvVideoWriter* writer, const cv::Mat* frame);
    // Completes the file.
    void (*closeVideoWriter)(OpenCvVideoWriter* writer);
};

// The module's one export.
extern "C" const OpenCvModuleApi* CorvaneOpenCvModule();
constexpr const char* kOpenCvModuleEntry = "CorvaneOpenCvModule";
