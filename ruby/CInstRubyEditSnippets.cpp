// The code snippets of the Ruby component: the menu of the user's snippet files, and its
// commands (append a snippet, make the code the default, save it as a snippet, open the
// folder). All on the UI thread.
#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/ProcessRunner.h"
#include "engine/events/CTimedEventSeams.h"
#include "engine/synth/CSynth.h"
#include "engine/protocol/RepaintRequests.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"
#include "ruby/CInstRubyEdit.h"

#include <algorithm>

// The installed snippets are copied before the scan so that the list includes them. The scan
// replaces m_snippets as a whole, so an index into the previous list must not be used after this
// call.
void CInstRubyEdit::ScanSnippets()
{
    const CString folder = RubySnippetsFolder();
    CopyInstalledSnippetsOnce(GetInstallFolder() + "/Snippets", folder);
    m_snippets = ScanRubySnippetFolder(folder);
}

// Returns false when there is no synth or no window for its view. The folder is scanned anew on
// each opening, and the menu is built from the same m_snippets that OnSnippetCommand later
// indexes.
bool CInstRubyEdit::ShowSnippetMenu(POINT clientPoint)
{
    CSynth* synth = GetSynth();
    ISchematicControlParent* window = synth ? GetSchematicViewServices().GetControlParent(synth->GetView()) : nullptr;
    if (!window)
        return false;
    ScanSnippets();
    RubySnippetMenu menu(m_snippets);
    // The flag is up only while ShowContextMenu runs. OnPopupMenuCommand reads it to tell a
    // snippet command from a drop list command, so a command has to arrive before that call
    // returns.
    m_snippetMenuOpen = true;
    const bool chosen = window->ShowContextMenu(this, clientPoint, &menu.Snippets());
    m_snippetMenuOpen = false;
    return chosen;
}

void CInstRubyEdit::OnPopupMenuCommand(int index)
{
    if (m_snippetMenuOpen)
        OnSnippetCommand(index);
    else
        OnDropListCommand(index);
}

void CInstRubyEdit::OnSnippetCommand(int index)
{
    switch (ClassifySnippetCommand(index, int(m_snippets.texts.size()))) {
    case RubySnippetCommand::insert: {
        int firstLine = -1;
        // Copied before the text changes: the undo record needs the old state, and the editor is
        // later opened according to whether the old text was empty.
        const CMultiLineStateData before = m_state;
        m_state.text = AppendSnippet(m_state.text, m_snippets.texts[size_t(index)], &firstLine);
        if (firstLine < 0)
            return;
        RefreshEditor();
        // Undoable: the window's editing records the change.
        RubyEditRecordCodeChange(this, before, m_state);
        ClearWatches();
        RunCode(true, true);
        RefreshEditor();
        InvalidateEditor();
        m_snippetCaretLine = firstLine;
        // This passes the text from before the insertion. The new text would hide the case of a
        // component that had no code.
        OpenCodeEditorWithSnippet(before.text, m_snippets.texts[size_t(index)], firstLine);
        R2L_Redraw(NextTriggerId(), 0);
        return;
    }
    case RubySnippetCommand::setDefault:
        if (SetDefaultSnippet())
            MessageBoxA(nullptr, "Default code for Ruby Components has been updated", "", MB_OK);
        else
            MessageBoxA(nullptr, "There was a problem updating the default code file", "", MB_OK | MB_ICONEXCLAMATION);
        return;
    case RubySnippetCommand::save:
        SaveSnippet();
        return;
    case RubySnippetCommand::openFolder:
        OpenWithDesktop(RubySnippetsFolder());
        return;
    case RubySnippetCommand::none:
        return;
    }
}

// With no earlier code the editor opens plainly. Otherwise it opens at firstLine, with the scroll
// position worked out from the snippet's height and the lines that fit.
void CInstRubyEdit::OpenCodeEditorWithSnippet(const CString& code, const CString& snippet, int firstLine)
{
    if (code.IsEmpty()) {
        OpenCodeEditor(Gdiplus::PointF());
        return;
    }
    // The view shows the snippet's end, or its start when it is taller than the view.
    const auto lineFeeds = [](const CString& text) {
        return int(std::count(text.GetString(), text.GetString() + text.GetLength(), '\n'));
    };
    const int added = 2 + lineFeeds(snippet);
    const int shown = RubyCodeLinesShown(Box().CodeArea().Height);
    // With firstLine 30 and 4 line feeds, added is 6. If 20 lines fit, the view starts at 30 + 6 -
    // 20 = 16; if only 5 fit, it starts at 30. A firstLine of 3 with 20 lines would give -11,
    // which becomes 0.
    const int first = std::max(shown < added ? firstLine : firstLine + added - shown, 0);
    OpenCodeEditorAt(Gdiplus::PointF(), firstLine, first);
}

bool CInstRubyEdit::SetDefaultSnippet()
{
    const CString folder = RubySnippetsFolder();
    // The folder tree is made first because the file is written straight into it.
    CreateFolderTree(folder);
    return WriteSnippetFile(folder + "/{default}.txt", m_state.text);
}

// Returns false when the dialog is cancelled or gives an empty path, and then leaves the
// remembered folder alone.
bool CInstRubyEdit::SaveSnippet()
{
    COptions& options = GetOptions();
    FileRequest request;
    request.title = "Save Code Snippet";
    request.save = true;
    request.filters = {{"Snippet Files (*.txt)", "*.txt"}};
    request.defaultExtension = "txt";
    request.fileName = "New Snippet";
    request.folder = options.lastSnippetFolder.IsEmpty() ? RubySnippetsFolder() : options.lastSnippetFolder;
    const std::optional<CString> chosen = GetDialogHandler().ChooseFile(request);
    if (!chosen || chosen->IsEmpty())
        return false;
    const CString path = WithDefaultExtension(*chosen, request.defaultExtension);
    // The folder is remembered before the write, so the next dialog opens there even if writing
    // fails.
    options.lastSnippetFolder = GetPathFolder(path);
    return WriteSnippetFile(path, m_state.text);
}
