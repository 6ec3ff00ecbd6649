/*
 * Derives the recovery path from the opened file's name and saves the document there, reporting
 * failure as false.
 */
#include "tools/editor/EditorRecoverySaver.h"

#include "base/Folders.h"
#include "tools/editor/EditorDocument.h"
#include "tools/editor/EditorExit.h"

#include <filesystem>

namespace fs = std::filesystem;

std::string EditorRecoverySaver::CopyPath() const
{
    fs::path opened(m_openedPath);
    // Both /a/Demo.cvx and /a/Demo.cvx/ give Recovery/Demo.cvx; without this step the slash would
    // leave an empty stem.
    if (opened.filename().empty())
        opened = opened.parent_path(); // a bundle named with its trailing slash
    return (fs::path(GetProductDataFolder().GetString()) / "Recovery" / opened.stem()).string() + ".cvx";
}

bool EditorRecoverySaver::SaveRecoveryCopy()
{
    const fs::path copy = CopyPath();
    std::error_code error;
    fs::create_directories(copy.parent_path(), error);
    // A folder that already exists is not an error.
    if (error)
        return false;
    try {
        m_document.Save(copy.string());
        return true;
    } catch (const EditorExit&) {
        return false;
    }
}
