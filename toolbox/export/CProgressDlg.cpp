#include "toolbox/export/CProgressDlg.h"

#include "catalogue/StringResources.h"
#include "engine/modules/CInstCustom.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/DialogService.h"
#include "platform/window/PaintScope.h"
#include "platform/window/WindowBackend.h"
#include "platform/window/WindowLayer.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 110;
constexpr int kMargin = 12;
constexpr int kBarHeight = 18;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 26;

std::u16string Utf16(const char* text)
{
    std::u16string out;
    for (const char* c = text; *c; ++c)
        out += char16_t(static_cast<unsigned char>(*c));
    return out;
}

} // namespace

CProgressDlg::CProgressDlg(CInstCustom& module, unsigned titleText, const char* fallback)
    : m_module(module), m_title(LoadStringResource(titleText))
{
    if (m_title.IsEmpty())
        m_title = fallback;
}

CProgressDlg::~CProgressDlg()
{
    if (IsWindow())
        DestroyWindow();
}

void CProgressDlg::Show()
{
    WindowLayer* layer = WindowLayer::Get();
    if (!layer || IsWindow())
        return;
    const RECT work = layer->Backend().WorkArea();
    const int left = work.left + (work.Width() - kWidth) / 2, top = work.top + (work.Height() - kHeight) / 2;
    if (!CreateTopLevel({left, top, left + kWidth, top + kHeight}))
        return;
    SetWindowText(m_title);
    ShowWindow(SW_SHOW);
}

void CProgressDlg::SetRange(int low, int high)
{
    m_low = low;
    m_high = std::max(low, high);
}

void CProgressDlg::SetPosition(int position)
{
    m_position = std::clamp(position, m_low, m_high);
    if (IsWindow())
        InvalidateRect(nullptr);
    if (!m_cancelled && GetDialogHandler().IsProgressCancelled(ProgressStepRequest{m_title, m_position, m_high}))
        OnCancel();
}

void CProgressDlg::OnCancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    if (ExportProgress* progress = ProgressOf(&m_module))
        progress->Cancel();
    if (IsWindow())
        ShowWindow(SW_HIDE);
}

RECT CProgressDlg::CancelRect() const
{
    const RECT client = GetClientRect();
    const int right = client.right - kMargin, bottom = client.bottom - kMargin;
    return RECT{right - kButtonWidth, bottom - kButtonHeight, right, bottom};
}

const MessageMap* CProgressDlg::GetMessageMap() const
{
    using W = CProgressDlg;
    static const MessageMapEntry entries[] = {
        OnMessage<W, &W::OnPaint>(WM_PAINT),
        OnMessage<W, &W::OnClose>(WM_CLOSE),
        OnMessage<W, &W::OnLeftButtonUp>(WM_LBUTTONUP),
    };
    static const MessageMap map{BaseMessageMap(), entries, std::size(entries)};
    return &map;
}

LRESULT CProgressDlg::OnPaint(WPARAM, LPARAM)
{
    using namespace Gdiplus;
    CPaintScope paint(*this, true);
    Graphics* g = paint.Graphics();
    const RECT client = GetClientRect();
    if (!g || client.IsEmpty())
        return 0;
    SolidBrush face{Color(0xFFF0F0F0)}, ink{Color(0xFF202020)}, bar{Color(0xFF3C8CDC)}, well{Color(0xFFFFFFFF)};
    Pen edge{Color(0xFF808080), 1.0f};
    g->FillRectangle(&face, 0, 0, client.Width(), client.Height());
    const int barWidth = client.Width() - 2 * kMargin;
    g->FillRectangle(&well, kMargin, kMargin, barWidth, kBarHeight);
    const int span = std::max(1, m_high - m_low);
    g->FillRectangle(&bar, kMargin, kMargin, barWidth * (m_position - m_low) / span, kBarHeight);
    g->DrawRectangle(&edge, kMargin, kMargin, barWidth, kBarHeight);
    const RECT button = CancelRect();
    g->DrawRectangle(&edge, int(button.left), int(button.top), button.right - button.left, button.bottom - button.top);
    const Font font(u"Arial", 13.0f, FontStyleRegular, UnitPixel);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    const std::u16string cancel = Utf16("Cancel");
    g->DrawString(cancel.c_str(), INT(cancel.size()), &font,
                  RectF(float(button.left), float(button.top), float(button.right - button.left),
                        float(button.bottom - button.top)),
                  &centred, &ink);
    return 0;
}

LRESULT CProgressDlg::OnClose(WPARAM, LPARAM)
{
    OnCancel();
    return 0;
}

LRESULT CProgressDlg::OnLeftButtonUp(WPARAM, LPARAM point)
{
    const RECT button = CancelRect();
    const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
    if (x >= button.left && x < button.right && y >= button.top && y < button.bottom)
        OnCancel();
    return 0;
}
