#pragma once
// The camera component's bench: the fake XIMEA library in place of the vendor's, two
// cameras, catalogue entry 1024, and the pixels of a bitmap read back as ARGB.
#include "components/hardware/DriverProbes.h"
#include "components/hardware/VendorLibrary.h"
#include "components/hardware/ximea/CInstXimea.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/win/UiThread.h"
#include "tests/components/hardware/FakeM3Api.h"
#include "tests/components/hardware/ValueBench.h"

#include <vector>

namespace hardware_test {

constexpr int kXimeaType = 1024;

class XimeaBench : public ValueBench {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Gdiplus::StartGdiplusForProcess(), Gdiplus::Ok); // as the plug-in does
        m_bench.Catalogue().Define(kXimeaType,
                                   {ctInt, ctTrigger, ctTrigger, ctTrigger, ctInt, ctInt, ctInt, ctInt, ctInt,
                                    ctFloat, ctInt},
                                   {ctBitmap});
        SetVendorLibraryFiles(VendorFamily::ximea, {CORVANE_FAKE_M3API});
        ResetDriverProbeWarnings();
        fake_xi_reset();
        fake_xi_set_cameras(2);
    }
    void TearDown() override
    {
        UiThread::RunOneDrain(); // the frames handed to the UI thread
        ResetVendorLibraryFiles(VendorFamily::ximea);
    }
    CInstXimea* Camera() { return m_bench.Make<CInstXimea>(kXimeaType); }

    static std::vector<Gdiplus::ARGB> Pixels(Gdiplus::Bitmap& bitmap)
    {
        Gdiplus::BitmapData data;
        std::vector<Gdiplus::ARGB> pixels;
        if (bitmap.LockBits(nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) !=
            Gdiplus::Ok)
            return pixels;
        for (UINT y = 0; y < data.Height; ++y) {
            const auto* row = reinterpret_cast<const Gdiplus::ARGB*>(static_cast<const BYTE*>(data.Scan0) +
                                                                     ptrdiff_t(y) * data.Stride);
            pixels.insert(pixels.end(), row, row + data.Width);
        }
        bitmap.UnlockBits(&data);
        return pixels;
    }
};

} // namespace hardware_test
