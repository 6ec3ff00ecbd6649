#include "engine/events/CTimedEventSeams.h"

#include "engine/events/CTimedEventBase.h"
#include "engine/synth/EngineSeams.h"

void RubyHostDisposeJob(CTimedEventBase* event, bool)
{
    delete event;
}

void RubyEditSetRubyOff(CInst* component, bool, bool)
{
    NotifyEngineSeam("CInstRubyEdit::SetRubyOff", component);
}

void RubyEditRefreshEditor(CInst* component)
{
    NotifyEngineSeam("CInstRubyEdit::RefreshEditor", component);
}

void RubyEditShowMessageBox(CInst* component, int32_t, const CString&, const CString&, int32_t)
{
    NotifyEngineSeam("CInstRubyEdit::ShowMessageBox", component);
}

void RubyEditCreateDropList(CInst* component, int32_t, int32_t, const Gdiplus::Point&, const CString&, int32_t,
                            const std::vector<int32_t>&, const CString&)
{
    NotifyEngineSeam("CInstRubyEdit::CreateDropList", component);
}

void RubyEditCreateEdit(CInst* component, int32_t, int32_t, const Gdiplus::RectF&, const CString&, Gdiplus::Font*,
                        Gdiplus::ARGB, Gdiplus::ARGB, uint8_t, uint8_t)
{
    NotifyEngineSeam("CInstRubyEdit::CreateEdit", component);
}

void RubyEditPostSetOutValue(CInst* component, RubyValue, int, int32_t)
{
    NotifyEngineSeam("CInstRubyEdit::PostRubyJob", component);
}

void WindowShowCursor(int32_t show)
{
    NotifyEngineSeam("ShowCursor", reinterpret_cast<const void*>(intptr_t(show)));
}

void ModuleGuiSetPanelRect(CInstModuleGui* panel, const Gdiplus::RectF&, bool)
{
    NotifyEngineSeam("CInstModuleGui::SetPanelRect", panel);
}
