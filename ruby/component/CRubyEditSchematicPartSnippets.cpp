// The code snippets of the Ruby component: the menu of the user's snippet files, and its
// commands (append a snippet, make the code the default, save it as a snippet, open the
// folder). All on the UI thread.
#include "base/COptions.h"
#include "base/Files.h"
#include "base/Folders.h"
#include "base/ProcessRunner.h"
#include "engine/events/CTimedEventSeams.h"
#include "engine/protocol/services/RepaintRequests.h"
#include "platform/win/MessageBox.h"
#include "platform/window/DialogService.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/component/CRubyEditSchematicPart.h"

#include <algorithm>

// Replaces m_snippets with what the folder holds now. The copy comes before the scan so that
// installed snippets copied by this call are already in the result.
void CRubyEditSchematicPart::ScanSnippets()
{
    const CString folder = RubySnippetsFolder();
    CopyInstalledSnippetsOnce(GetInstallFolder() + "/Snippets", folder);
    m_snippets = ScanRubySnippetFolder(folder);
}

// Rescans before each menu, because a command's index points into m_snippets.texts and has to
// match the menu the user saw. Gives false without an engine or a window.
bool CRubyEditSchematicPart::ShowSnippetMenu(POINT clientPoint)
{
    ISchematicControlParent* window =
        m_component.Engine() ? GetSchematicViewServices().GetControlParent(View()) : nullptr;
    if (!window)
        return false;
    ScanSnippets();
    RubySnippetMenu menu(m_snippets);
    // Has to stay set for the whole call below: the command is told apart from a drop list's
    // answer by this flag alone, so it must arrive before ShowContextMenu returns.
    m_snippetMenuOpen = true;
    const bool chosen = window->ShowContextMenu(&m_component, clientPoint, &menu.Snippets());
    m_snippetMenuOpen = false;
    return chosen;
}

void CRubyEditSchematicPart::OnPopupMenuCommand(int index)
{
    if (m_snippetMenuOpen)
        OnSnippetCommand(index);
    else
        OnDropListCommand(index);
}

// The index is either a snippet's position in m_snippets.texts or one of the fixed commands; the
// number of texts is what separates them. The insert case uses the index unchecked and so relies
// on ClassifySnippetCommand for its range.
void CRubyEditSchematicPart::OnSnippetCommand(int index)
{
    switch (ClassifySnippetCommand(index, int(m_snippets.texts.size()))) {
    case RubySnippetCommand::insert: {
        int firstLine = -1;
        CMultiLineStateData& state = m_component.GetEditState();
        // A copy, not a reference: the undo record needs the state before the change, and
        // OpenCodeEditorWithSnippet needs to know whether the code was empty.
        const CMultiLineStateData before = state;
        // firstLine stays -1 unless AppendSnippet sets it; in that case nothing is recorded or run
        // and the editor is not opened.
        state.text = AppendSnippet(state.text, m_snippets.texts[size_t(index)], &firstLine);
        if (firstLine < 0)
            return;
        m_component.RefreshEditor();
        // Undoable: the window's editing records the change.
        RubyEditRecordCodeChange(&m_component, before, state);
        m_component.ClearWatches();
        m_component.RunCode(true, true);
        m_component.RefreshEditor();
        m_component.InvalidateEditor();
        m_snippetCaretLine = firstLine;
        OpenCodeEditorWithSnippet(before.text, m_snippets.texts[size_t(index)], firstLine);
        m_component.R2L_Redraw(m_component.NextTriggerId(), 0);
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

// Takes the code as it was before the snippet went in. If that was empty, the editor opens without
// a chosen line.
void CRubyEditSchematicPart::OpenCodeEditorWithSnippet(const CString& code, const CString& snippet, int firstLine)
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
    // With firstLine 20, 5 added lines and 10 shown, the view starts at 20 + 5 - 10 = 15. With
    // only 4 shown it starts at 20, the snippet's start. Near the top of the code the difference
    // can fall below zero, hence the limit.
    const int first = std::max(shown < added ? firstLine : firstLine + added - shown, 0);
    OpenCodeEditorAt(Gdiplus::PointF(), firstLine, first);
}

bool CRubyEditSchematicPart::SetDefaultSnippet()
{
    // The folder is created first because the snippet file is written straight into it.
    const CString folder = RubySnippetsFolder();
    CreateFolderTree(folder);
    return WriteSnippetFile(folder + "/{default}.txt", m_component.GetEditState().text);
}

// Writes the component's whole code to the file the user picks. A cancelled dialog returns false
// and leaves the remembered folder as it was.
bool CRubyEditSchematicPart::SaveSnippet()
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
    // options is a reference, so this changes the shared options: the next save dialog starts in
    // this folder, whether or not the write below succeeds.
    options.lastSnippetFolder = GetPathFolder(path);
    return WriteSnippetFile(path, m_component.GetEditState().text);
}
