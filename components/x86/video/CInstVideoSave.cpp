/*
 * Turns triggers into start, stop and write steps on a single OpenCV video writer. L2R_TriggerId
 * runs Control at once where it may, and otherwise leaves the request in atomics that RunUiRequest
 * collects later. Control then leads to StartRecording, StopRecording or WriteFrame. A non-null
 * m_writer is the whole recording state, and it goes together with m_writerOwner, the function
 * table it is written and closed through.
 */
#include "components/x86/video/CInstVideoSave.h"

#include "base/Files.h"
#include "components/x86/vision/OpenCvLibrary.h"

#include <cctype>
#include <cstdint>

namespace {

constexpr int FourCc(char a, char b, char c, char d)
{
    // Each char goes through uint8_t first, so a negative one cannot spread sign bits over the
    // other bytes. 'I', 'Y', 'U', 'V' gives 0x56555949.
    return int(uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
               uint32_t(uint8_t(d)) << 24);
}

constexpr int kDefaultFourCc = FourCc('I', 'Y', 'U', 'V');
constexpr int kDefaultRate = 30;

// Whether the text reads as the decimal integer -1: white space and a sign first, the
// reading ends at the first character that is no digit.
bool ReadsAsMinusOne(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // Any value beyond one digit's worth is no -1.
    uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 10; ++i)
        value = value * 10 + uint64_t(text[i] - '0');
    return negative && value == 1 && !(i < text.size() && text[i] >= '0' && text[i] <= '9');
}

} // namespace

CInstVideoSaveBase::~CInstVideoSaveBase()
{
    m_request.SetActive(false);
    StopRecording();
}

void CInstVideoSaveBase::OnRemove()
{
    m_request.SetActive(false);
    CInstOpenCVBase::OnRemove();
}

void CInstVideoSaveBase::OnReinsert()
{
    m_request.SetActive(true);
    CInstOpenCVBase::OnReinsert();
}

int CInstVideoSaveBase::FourCcOf(const CString& codec)
{
    const std::string text = codec.GetString();
    // The length test already catches a bare "-1"; the second test is for longer texts such as "
    // -1" or "-1 abc", whose first four characters would otherwise be taken as a codec.
    if (text.size() < 4 || ReadsAsMinusOne(text))
        return kDefaultFourCc;
    return FourCc(text[0], text[1], text[2], text[3]);
}

std::optional<std::string> CInstVideoSaveBase::FileNameOf(const CString& name)
{
    std::string file = name.GetString();
    if (file.empty())
        return std::nullopt;
    const size_t dot = file.rfind('.');
    // "clip" becomes "clip.avi", "clip.avi" stays as it is and "clip.mp4" gives none.
    if (dot == std::string::npos)
        return file + ".avi";
    if (file.compare(dot, std::string::npos, ".avi") == 0)
        return file;
    return std::nullopt;
}

bool CInstVideoSaveBase::R2L_GetBoolean(CallId, int16_t)
{
    // A start that failed leaves no writer, so it reads as false here.
    return m_writer != nullptr;
}

void CInstVideoSaveBase::L2R_TriggerId(CallId id, int16_t input)
{
    if (input != 0 && input != 4 && input != 5)
        return;
    if (MayStepHere()) {
        Control(id, input);
        return;
    }
    if (input == 0) {
        // The id is stored before the flag, and the flag's release pairs with the acquire in
        // RunUiRequest, so whoever sees the flag also sees an id. The control below works the same
        // way, with 0 meaning that none is waiting.
        m_pendingFrameId.store(id, std::memory_order_relaxed);
        m_pendingFrame.store(true, std::memory_order_release);
    } else {
        m_pendingControlId.store(id, std::memory_order_relaxed);
        m_pendingControl.store(input, std::memory_order_release);
    }
    m_request.Ask();
}

void CInstVideoSaveBase::RunUiRequest()
{
    const int16_t control = m_pendingControl.exchange(0, std::memory_order_acquire);
    const bool frame = m_pendingFrame.exchange(false, std::memory_order_acquire);
    // The start or stop runs before the frame, so after a stop the waiting frame finds no writer
    // and is dropped.
    if (control != 0)
        Control(m_pendingControlId.load(std::memory_order_relaxed), control);
    // A start writes the image as its first frame already.
    if (frame && control != 4)
        Control(m_pendingFrameId.load(std::memory_order_relaxed), 0);
}

void CInstVideoSaveBase::Control(CallId id, int16_t input)
{
    if (!CheckOpenCVDlls(true, true) || !GetSynth())
        return;
    if (input == 0) {
        WriteFrame(id);
        return;
    }
    if (input == 4)
        StartRecording(id);
    else
        StopRecording();
    // Reached after a failed start as well, so the output then reports false.
    Send(id, 0);
}

void CInstVideoSaveBase::StartRecording(CallId id)
{
    // The old file is closed before anything is checked: a start without an image or with an
    // unusable name still ends the running recording.
    StopRecording();
    InputImage image = GetInputMat(id, 0);
    if (!image)
        return;
    const CString name = PullString(id, 1);
    const int fourcc = FourCcOf(PullString(id, 2));
    int rate = PullInt(id, 3);
    if (rate < 1)
        rate = kDefaultRate;
    const std::optional<std::string> file = FileNameOf(name);
    if (!file)
        return;
    const OpenCvModuleApi* api = OpenCv();
    OpenCvMatView view;
    // The first image fixes the frame size of the whole file.
    api->describe(image.Mat(), &view);
    m_writer = api->openVideoWriter(NativePath(CString(file->c_str())).c_str(), fourcc, double(rate), view.cols,
                                    view.rows);
    if (!m_writer)
        return;
    // Set only once a writer exists, since StopRecording closes it through this table. An error on
    // the first frame is reported but leaves the recording open.
    m_writerOwner = api;
    if (const OpenCvError error = api->writeVideoFrame(m_writer, image.Mat()))
        ReportOpenCVError(error);
}

void CInstVideoSaveBase::WriteFrame(CallId id)
{
    if (!m_writer)
        return;
    InputImage image = GetInputMat(id, 0);
    if (!image)
        return;
    if (const OpenCvError error = m_writerOwner->writeVideoFrame(m_writer, image.Mat()))
        ReportOpenCVError(error);
}

void CInstVideoSaveBase::StopRecording()
{
    if (!m_writer)
        return;
    m_writerOwner->closeVideoWriter(m_writer);
    m_writer = nullptr;
    m_writerOwner = nullptr;
}
