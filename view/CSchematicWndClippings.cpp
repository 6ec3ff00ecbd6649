// What the editor makes of data dropped on the schematic that no component took (module
// files, text files, images), and the clippings: a picture of the selected part of the
// schematic on the clipboard and, for Shift+D and Shift+F, in the Clippings folder.
#include "view/CSchematicWnd.h"

#include "base/CLMBitmap.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/ModulePath.h"
#include "base/StringUtils.h"
#include "components/gui/bitmap/CInstBitmapFile.h"
#include "components/gui/controls/CInstMultiLineEdit.h"
#include "engine/modules/CInstCustom.h"
#include "engine/modules/CInstModuleGui.h"
#include "engine/synth/CSynth.h"
#include "platform/mfc/CMutex.h"
#include "platform/win/DebugLog.h"
#include "platform/win/KeyState.h"
#include "platform/window/Clipboard.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kMultiLineEditType = 236;
constexpr int kBitmapFileType = 105;
constexpr float kDroppedTextWidth = 70.0f;
constexpr float kDroppedTextHeight = 30.0f;
// The most text a drop turns into a component: what a paste takes.
constexpr uintmax_t kDroppedTextLimit = uintmax_t(16) << 20;
constexpr unsigned kKeyD = 'D';
constexpr unsigned kKeyF = 'F';
constexpr unsigned kKeyX = 'X';

enum class DroppedKind { Module, Text, Image, Other };

struct ExtensionRow {
    const char* extension;
    DroppedKind kind;
};
// Extensions are written in lower case with their dot, because KindOfPath compares them in that
// form.
constexpr ExtensionRow kExtensions[] = {
    {".hom", DroppedKind::Module}, {".txt", DroppedKind::Text},  {".bmp", DroppedKind::Image},
    {".gif", DroppedKind::Image},  {".png", DroppedKind::Image}, {".jpg", DroppedKind::Image},
    {".jpeg", DroppedKind::Image},
};

// Judges by the text after the last dot, whatever the case: "notes.old.TXT" is text. Without a
// dot, or with one only in a folder name, as in "a.b/file", nothing matches and the result is
// Other.
DroppedKind KindOfPath(const CString& path)
{
    const std::string p = path.GetString();
    const size_t dot = p.rfind('.');
    if (dot == std::string::npos)
        return DroppedKind::Other;
    std::string extension = p.substr(dot);
    // The cast matters for letters beyond ASCII: tolower has no defined result for a negative
    // char.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const ExtensionRow& row : kExtensions)
        if (extension == row.extension)
            return row.kind;
    return DroppedKind::Other;
}

// One snapped edge of a clipping: rounded, then to a whole grid square.
LONG SnapToSquare(float v, float z)
{
    // At zoom 8 an edge at 21.4 rounds to 21, which is 2.625 squares, so it goes to 3 squares, or
    // 24. The zoom must not be zero.
    return LONG(std::round(std::round(v) / z) * z);
}

// The picture with opaque white behind its transparent pixels, as PNG bytes.
std::string OnWhitePng(Gdiplus::Bitmap& picture)
{
    Gdiplus::Bitmap flat(INT(picture.GetWidth()), INT(picture.GetHeight()), Gdiplus::PixelFormat32bppARGB);
    {
        // The inner block ends the Graphics before the bitmap is encoded, so all drawing has
        // reached the bitmap by then.
        Gdiplus::Graphics g(&flat);
        g.Clear(Gdiplus::Color(0xFFFFFFFF));
        g.DrawImage(&picture, 0, 0);
    }
    const std::vector<BYTE> png = EncodePng(flat);
    return std::string(png.begin(), png.end());
}

} // namespace

// Turns an image size in pixels into a panel size in grid squares, eight pixels to the square,
// keeping the proportions within 64 by 43 and then adding a fixed border of 6 by 2.
std::optional<Gdiplus::SizeF> CSchematicWnd::FitPanelToImage(float pixelWidth, float pixelHeight)
{
    // Written as "not greater than zero" so that NaN is refused too; infinity is caught by
    // isfinite.
    if (!(pixelWidth > 0.0f) || !(pixelHeight > 0.0f) || !std::isfinite(pixelWidth) || !std::isfinite(pixelHeight))
        return std::nullopt;
    float w = pixelWidth * 0.125f, h = pixelHeight * 0.125f;
    const float aspect = w / h;
    // An 800 by 400 image is 100 by 50 squares, cut to 64 by 32, and returns 70 by 34. A 400 by
    // 800 image is 50 by 100, passes this limit, is cut to 21.5 by 43 and returns 27.5 by 45. The
    // height limit can only narrow the width further, so the first limit still holds.
    if (w > 64.0f) {
        w = 64.0f;
        h = 64.0f / aspect;
    }
    if (h > 43.0f) {
        h = 43.0f;
        w = aspect * 43.0f;
    }
    return Gdiplus::SizeF(w + 6.0f, h + 2.0f);
}

// False leaves the panel as it was. MakeDroppedImage depends on that answer, including for a null
// bitmap, to know that the image was not usable.
bool CSchematicWnd::FitModuleToBitmap(const CInstHandle& module, const CLMBitmap* bitmap)
{
    if (!bitmap || !module.IsModule())
        return false;
    const std::optional<Gdiplus::SizeF> size = FitPanelToImage(float(bitmap->GetWidth()), float(bitmap->GetHeight()));
    // The cast is valid because IsModule was checked above.
    CInstModuleGui* gui = static_cast<CInstCustom*>(module.Get())->GetCurrentGui();
    if (!size || !gui)
        return false;
    gui->SetFaceSize(size->Width, size->Height);
    gui->AutoSize();
    return true;
}

CInstHandle CSchematicWnd::MakeDroppedText(POINT canvas, const CString& text)
{
    CInst* made = CreateComponentForKind(canvas, kMultiLineEditType);
    if (!made)
        return {};
    // The cast holds because the component was created with the multi-line edit type just above.
    auto* edit = static_cast<CInstMultiLineEdit*>(made);
    edit->SetText(text, edit->NextTriggerId());
    edit->SetSize(kDroppedTextWidth, kDroppedTextHeight);
    return CInstHandle(made);
}

CInstHandle CSchematicWnd::MakeDroppedTextFile(POINT canvas, const CString& path)
{
    std::error_code error;
    // The error_code form reports a missing or unreadable file without throwing.
    const uintmax_t size = std::filesystem::file_size(path.GetString(), error);
    if (error)
        return {};
    // Checked before reading, so an oversized file is never loaded into memory. Exactly 16 MiB,
    // 16777216 bytes, is still accepted.
    if (size > kDroppedTextLimit) {
        OutputDebugStringA(FormatString("The text file \"%s\" is longer than 16 MiB: nothing was inserted.", path));
        return {};
    }
    CString text;
    if (!ReadTextFile(path, text))
        return {};
    return MakeDroppedText(canvas, text);
}

// Places the toolbox's "Bitmap" module, finds the bitmap file component within it, loads the image
// there and fits the panel. The caller gets either a finished module or an empty handle, never one
// half made.
CInstHandle CSchematicWnd::MakeDroppedImage(POINT canvas, const CString& path)
{
    IToolboxPlaceable* item = m_toolbox ? m_toolbox->FindItemByName("Bitmap") : nullptr;
    if (!item)
        return {};
    const CInstHandle module =
        m_modifier.CreateComponentAt(Gdiplus::PointF(float(canvas.x), float(canvas.y)), item);
    if (module.IsEmpty())
        return {};
    CInst* found = module.IsModule() ? static_cast<CInstCustom*>(module.Get())->FindInstanceByType(kBitmapFileType)
                                     : nullptr;
    auto* file = static_cast<CInstBitmapFile*>(found);
    if (file)
        file->LoadFromFile(path);
    // A load that produced no bitmap shows up here, as FitModuleToBitmap refuses null. The module
    // is already in the schematic by now, so it has to be deleted again.
    if (!file || !FitModuleToBitmap(module, file->GetPooled())) {
        module.DeleteComponent();
        return {};
    }
    module.NotifyPanelChanged();
    return module;
}

// Each file that yields a component gets its own InsertHandles call and so its own undo step, and
// all are placed at the same point. True means at least one was inserted.
bool CSchematicWnd::InsertDroppedData(COleDataObject* data, POINT client)
{
    // The editing question comes last because it may show a message, which a drop without files
    // should not cause.
    if (!data || !data->IsDataAvailable(CF_HDROP) || !IsEditingAllowed())
        return false;
    const POINT canvas = m_modifier.IntPointFromModule(client);
    bool inserted = false;
    for (const CString& path : data->GetFileNames()) {
        CInstHandle made;
        switch (KindOfPath(path)) {
        case DroppedKind::Module: made = CreateModuleFromFile(canvas, path); break;
        case DroppedKind::Text: made = MakeDroppedTextFile(canvas, path); break;
        case DroppedKind::Image: made = MakeDroppedImage(canvas, path); break;
        case DroppedKind::Other: break;
        }
        // Unknown kinds and failed files are passed over, and the remaining files are still tried.
        if (made.IsEmpty())
            continue;
        InsertHandles({made});
        inserted = true;
    }
    return inserted;
}

// Snaps the edges to the grid and adds four squares on each side. At zoom 8, edges at 21.4 and 50
// snap to 24 and 48, then grow by 32 to -8 and 80. A negative edge is fine, as RenderClipping only
// shifts by it.
RECT CSchematicWnd::ClippingRect(const Gdiplus::RectF& r, float z)
{
    const LONG grow = LONG(4.0f * z);
    return RECT{SnapToSquare(r.X, z) - grow, SnapToSquare(r.Y, z) - grow, SnapToSquare(r.X + r.Width, z) + grow,
                SnapToSquare(r.Y + r.Height, z) + grow};
}

// Uses the document's path, or the module path while the document has none. A path ending in
// "synth.hom" gives "synth clip".
CString CSchematicWnd::GetClippingBaseName() const
{
    CString file = m_documentPath.IsEmpty() ? GetModulePath() : m_documentPath;
    file = GetPathFileName(file);
    CutFileExtension(file);
    return file + " clip";
}

// Paints the part of the schematic inside r, given in window coordinates, on a transparent
// picture. An empty rectangle gives null; a window without an engine gives a blank picture.
std::unique_ptr<Gdiplus::Bitmap> CSchematicWnd::RenderClipping(const RECT& r, bool withMarks)
{
    const INT w = INT(r.right - r.left), h = INT(r.bottom - r.top);
    if (w <= 0 || h <= 0)
        return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(w, h, Gdiplus::PixelFormat32bppPARGB);
    Gdiplus::Graphics g(picture.get());
    g.Clear(Gdiplus::Color(0));
    CSynth* engine = GetEngine();
    if (!engine)
        return picture;
    // Held until the function returns, so both painting passes happen under the engine's GUI
    // mutex.
    CSingleLock gui(&engine->GetGuiMutex(), TRUE);
    // The whole canvas, so that a part scrolled out of the window is in the picture too.
    const Gdiplus::PointF origin = m_modifier.GetCurrentOrigin();
    g.SetClip(Gdiplus::RectF(0, 0, float(w), float(h)));
    // The canvas is painted in its own coordinates, so the scroll origin is subtracted as well.
    // With left 40 and origin 100, canvas x 140 lands at 0.
    g.TranslateTransform(-(float(r.left) + origin.X), -(float(r.top) + origin.Y));
    m_modifier.PaintWholeCanvas(&g, !withMarks);
    if (withMarks) {
        // The panel is drawn in window coordinates, where the origin is already accounted for, so
        // the first shift must not remain: now x 40 lands at 0.
        g.ResetTransform();
        g.TranslateTransform(-float(r.left), -float(r.top));
        const Gdiplus::RectF view(float(r.left), float(r.top), float(w), float(h));
        m_modifier.DrawPanel(&g, view, true, false, true, false);
    }
    return picture;
}

// Writes the picture to the Clippings folder and returns its path, or an empty string if the
// folder, the encoding or the writing failed.
CString CSchematicWnd::SaveClipping(Gdiplus::Bitmap& picture)
{
    const CString folder = GetDocumentsFolder() + "/" + GetProductName() + "/Clippings";
    CreateFolderTree(folder);
    if (!FolderExists(folder))
        return CString();
    CString name = GetClippingBaseName();
    // Changes name where needed, so that an earlier clipping is not overwritten; the path must be
    // built after this call.
    MakeUniqueFilePath(folder, name, ".png");
    const CString path = folder + "/" + name + ".png";
    const std::vector<BYTE> png = EncodePng(picture);
    if (png.empty())
        return CString();
    std::ofstream out(path.GetString(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return out ? path : CString();
}

// X and D show the selection marks, other keys do not; D and F also write a file. Holding Ctrl
// leaves the labels out of the measured area. Nothing happens with an empty selection.
void CSchematicWnd::MakeClipping(WPARAM key)
{
    if (m_modifier.CopySelection().empty())
        return;
    const bool labels = GetKeyState(VK_CONTROL) >= 0;
    const bool withMarks = key == kKeyX || key == kKeyD;
    const bool toFile = key == kKeyD || key == kKeyF;
    Gdiplus::RectF r;
    if (withMarks) {
        r = m_modifier.GetSelectionRect(labels);
    } else {
        // The area is measured before the selection is cleared, since afterwards there would be
        // nothing left to measure. Clearing it keeps the selection out of the picture.
        r = m_modifier.RectToModule(m_modifier.GetSelectionBoundsEx(true, labels, labels));
        m_modifier.ClearSelection(true);
        ClearPanelLinks();
        Redraw();
    }
    const std::unique_ptr<Gdiplus::Bitmap> picture =
        RenderClipping(ClippingRect(r, m_modifier.GetCurrentZoom()), withMarks);
    if (!picture)
        return;
    // The file keeps the transparent background, and a failed save does not stop the copy to the
    // clipboard.
    if (toFile)
        SaveClipping(*picture);
    // The clipboard gets a version on white.
    std::string png = OnWhitePng(*picture);
    if (png.empty())
        return;
    // Once opened, the clipboard is closed again even if emptying it fails, because other programs
    // cannot use it meanwhile.
    if (Clipboard::Open()) {
        if (Clipboard::Empty())
            Clipboard::Set(CF_BITMAP, std::move(png));
        Clipboard::Close();
    }
}
