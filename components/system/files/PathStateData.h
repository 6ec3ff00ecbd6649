#pragma once
// The path a file or folder dialog component holds, as a state record. One class for each,
// so a record is only ever applied to the kind of component that made it.
#include "engine/protocol/CStateData.h"
#include "platform/mfc/CString.h"

#include <memory>

template <class Tag> class PathStateData final : public CStateData {
public:
    explicit PathStateData(const CString& path) : m_path(path) {}
    std::unique_ptr<CStateData> Clone() const override { return std::make_unique<PathStateData>(*this); }
    const CString& GetPath() const { return m_path; }

private:
    CString m_path;
};

struct FileDialogTag;
struct FolderDialogTag;
using CFileDialogStateData = PathStateData<FileDialogTag>;
using CFolderDialogStateData = PathStateData<FolderDialogTag>;
