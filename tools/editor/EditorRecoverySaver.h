#pragma once
// The editor program's recovery saver: the schematic's container written to the user's
// recovery folder ($XDG_DATA_HOME/Corvane/Recovery/), named after the file that was
// opened, as the frame hands it to its schematic window.
#include "view/CSchematicWnd.h"

#include <string>

class EditorDocument;

class EditorRecoverySaver : public ISchematicRecoverySaver {
public:
    EditorRecoverySaver(const EditorDocument& document, const std::string& openedPath)
        : m_document(document), m_openedPath(openedPath)
    {
    }
    // Writes the copy (atomically); false when the folder or the file cannot be written.
    bool SaveRecoveryCopy() override;
    void RecoveryEnded() override {}
    // Where the copy goes.
    std::string CopyPath() const;

private:
    const EditorDocument& m_document;
    std::string m_openedPath;
};
