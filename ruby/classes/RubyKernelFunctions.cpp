/*
 * Implements the global functions and key test that user scripts call, plus the path variables set
 * at start-up. Functions that act for a component first resolve self through ComponentOfSelf, and
 * return a neutral value when there is none. Message boxes and cursor changes are not carried out
 * on the spot: they become timed events handed to the Ruby host as window output. Sound and alert
 * call Windows directly, and a synchronous sound gives up the interpreter lock while it plays.
 * InitRubyPaths and InitKernelFunctions hook all this into the interpreter.
 */
#include "ruby/classes/RubyKernelFunctions.h"

#include "base/Files.h"
#include "base/Folders.h"
#include "engine/events/CTimedEventGuiActions.h"
#include "engine/protocol/services/EngineServices.h"
#include "platform/gdiplus/Font.h"
#include "platform/win/Crt.h"
#include "platform/win/KeyState.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PlaySound.h"
#include "platform/window/KeyTranslation.h"
#include "ruby/component/CInstRubyEdit.h"
#include "ruby/host/CRubyHost.h"
#include "ruby/host/RubyConvert.h"
#include "ruby/classes/RubyEditClass.h"
#include "ruby/classes/RubyGoalData.h"
#include "ruby/host/RubyProtect.h"

#include <ruby/thread.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char above 127 would give.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool Has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

struct Named {
    const char* name;
    int code;
};

// The first row whose name the text holds.
int FirstFound(const std::string& text, std::initializer_list<Named> rows, int none)
{
    // Rows are tried in order and matched as substrings, so a name that contains another must come
    // before it.
    for (const Named& row : rows)
        if (Has(text, row.name))
            return row.code;
    return none;
}

// The component of self, when self is a RubyEdit object whose component lives.
CInstRubyEdit* ComponentOfSelf(VALUE self)
{
    // The object check comes first, since self can be any Ruby object when a global function is
    // called. The type id is compared before the cast, which is unchecked.
    if (!RubyIsRubyEditObject(self))
        return nullptr;
    CInst* component = RubyEditComponentOf(self);
    return component && component->GetTypeId() == CInstRubyEdit::kTypeId ? static_cast<CInstRubyEdit*>(component)
                                                                         : nullptr;
}

std::string Slashed(std::string folder)
{
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

// Takes (text), (id, text), (id, text, caption) or (id, text, caption, options). Returns true once
// the event is queued, not the button pressed, so the script does not wait for an answer.
VALUE MessageBoxFunction(int argc, VALUE* argv, VALUE self)
{
    CInstRubyEdit* component = ComponentOfSelf(self);
    if (!component || !component->Engine() || argc < 1)
        return Qnil;
    // The meaning of the first argument depends on the count: alone it is the text and the id is
    // 0, otherwise it is the id.
    const bool withId = argc >= 2;
    const int id = withId ? RubyToInt(argv[0]) : 0;
    const VALUE textValue = withId ? argv[1] : argv[0];
    const VALUE captionValue = argc >= 3 ? argv[2] : Qnil;
    const VALUE optionsValue = argc >= 4 ? argv[3] : Qnil;
    const std::string text = RubyToText(textValue);
    const std::string caption = argc >= 3 ? RubyToText(captionValue) : std::string("Alert");
    const std::string options = RubyToText(optionsValue);
    // Allocated only after all Ruby values are converted, so a conversion that raises cannot
    // strand the event. It is passed to the host below and not deleted here.
    auto* event = new CTimedEventMessageBox;
    event->m_id = id;
    event->m_text = CString(text.c_str(), int(text.size()));
    event->m_caption = CString(caption.c_str(), int(caption.size()));
    event->m_style = MessageBoxStyleOf(options);
    event->m_component = CInstRef(component);
    event->SetTime(component->Engine()->GetEventTime());
    GetRubyHost().AddWindowOutput(event);
    return Qtrue;
}

VALUE ShowCursorFunction(VALUE self, VALUE flag)
{
    CInstRubyEdit* component = ComponentOfSelf(self);
    if (!component || !component->Engine())
        return Qnil;
    // Only Ruby's false gives 0; every other value, nil included, gives 1.
    GetRubyHost().AddWindowOutput(new CTimedEventShowCursor(component->Engine()->GetEventTime(), flag == Qfalse ? 0 : 1));
    return Qnil;
}

// {:folder => ..., :filename => ...} of the schematic's file; empty texts without an engine.
VALUE SchematicLocationFunction(VALUE self)
{
    CInstRubyEdit* component = ComponentOfSelf(self);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    const CString path = engine ? engine->GetSchematicPath() : CString();
    const CString folder = GetPathFolder(path);
    const CString name = GetPathFileName(path);
    const VALUE location = rb_hash_new();
    rb_hash_aset(location, ID2SYM(rb_intern("folder")), RubyStringFromBytes(folder.GetString(), folder.GetLength()));
    rb_hash_aset(location, ID2SYM(rb_intern("filename")), RubyStringFromBytes(name.GetString(), name.GetLength()));
    return location;
}

VALUE ExtractGoalDataFunction(VALUE self, VALUE path)
{
    if (!RB_TYPE_P(path, T_STRING) || !ComponentOfSelf(self))
        return rb_hash_new();
    return RubyGoalDataOf(CString(RSTRING_PTR(path), int(RSTRING_LEN(path))));
}

// SND_FILENAME makes Windows read the name as a file, not a system sound alias; SND_NODEFAULT
// keeps it silent instead of playing the default sound when the file is not found.
constexpr DWORD kSoundFlags = SND_FILENAME | SND_NODEFAULT;

// The file a sound name stands for, as a Ruby String (nothing of ours is left on the
// stack when the interpreter unwinds a wait): the name itself when it is a file, else
// the name in the schematic's folder; nil without a schematic file.
VALUE SoundFileOf(VALUE name, CInstRubyEdit* component)
{
    const std::string text = RubyToText(name);
    if (FileExists(CString(text.c_str(), int(text.size()))))
        return RubyStringFromText(text);
    IEngineServices* engine = component ? component->Engine() : nullptr;
    const CString schematic = engine ? engine->GetSchematicPath() : CString();
    // An empty path covers both a missing component or engine and an engine that reports no
    // schematic path.
    if (schematic.IsEmpty())
        return Qnil;
    const CString folder = GetPathFolder(schematic);
    // The joined name is not checked for existence; a missing file simply plays nothing.
    return RubyStringFromText(std::string(folder.GetString(), size_t(folder.GetLength())) + "/" + text);
}

// Runs without the interpreter lock, so it must not touch any Ruby object or API; it gets a plain
// C string.
void* PlaySoundToTheEnd(void* file)
{
    PlaySoundA(static_cast<const char*>(file), nullptr, kSoundFlags | SND_SYNC);
    return nullptr;
}

// The interpreter's way to end a wait (the time-out, a kill): the sound stops.
void StopSound(void*)
{
    PlaySoundA(nullptr, nullptr, 0);
}

// (), (file), (file, mode): stop, play, or "SYNC" to the end, "LOOP" over and over.
VALUE PlaySoundFunction(int argc, VALUE* argv, VALUE self)
{
    // No argument, a non-String or an empty String all mean stop.
    if (argc < 1 || !RB_TYPE_P(argv[0], T_STRING) || RSTRING_LEN(argv[0]) == 0) {
        StopSound(nullptr);
        return Qtrue;
    }
    VALUE file = SoundFileOf(argv[0], ComponentOfSelf(self));
    if (NIL_P(file))
        return Qtrue;
    // Upper-cased by Ruby, so "sync" and "Sync" work too. An unknown mode plays once in the
    // background.
    const VALUE mode = argc >= 2 ? rb_funcall(rb_obj_as_string(argv[1]), rb_intern("upcase"), 0) : Qnil;
    if (!NIL_P(mode) && RubyToText(mode) == "SYNC") {
        // Other Ruby threads, such as a time-out watchdog, can run only because the lock is
        // released here. StopSound is the unblocking function: it ends the sound so that the
        // blocked call returns and the pending interrupt can be handled.
        rb_thread_call_without_gvl(PlaySoundToTheEnd, RSTRING_PTR(file), StopSound, nullptr);
    } else {
        const bool loop = !NIL_P(mode) && RubyToText(mode) == "LOOP";
        PlaySoundA(RSTRING_PTR(file), nullptr, kSoundFlags | (loop ? SND_LOOP | SND_ASYNC : SND_ASYNC));
    }
    // Only the string's inner pointer is used above, so without the guard the compiler could drop
    // the last reference and let the collector free the buffer in mid-call.
    RB_GC_GUARD(file);
    return Qtrue;
}

VALUE AlertFunction(VALUE, VALUE text)
{
    const std::string shown = RubyToText(text);
    ::MessageBoxA(nullptr, shown.c_str(), "Alert", 0);
    return Qnil;
}

VALUE IsKeyPressed(VALUE, VALUE key)
{
    int code = 0;
    if (RB_TYPE_P(key, T_STRING))
        code = VirtualKeyOfText(RubyToText(key));
    else
        code = RubyToInt(key);
    if (code <= 0)
        return Qfalse;
    // The top bit says the key is down now; the low bit, a press since an earlier query, is
    // ignored.
    return (GetAsyncKeyState(code) & 0x8000) ? Qtrue : Qfalse;
}

// Aliasing exec to system makes it run the command as a child and return, where the built-in exec
// would end the host's process.
constexpr const char* kKernelFunctionsPrelude = R"RUBY(
def invertedColours
  false
end
module Kernel
  alias_method :exec, :system
  module_function :exec
end
)RUBY";

} // namespace

// Case does not matter and the words may stand in any order: "YesNo,Warning,DefButton2" gives 4 |
// 0x30 | 0x100 = 0x134. A group without a known word adds 0.
int MessageBoxStyleOf(std::string options)
{
    options = Lower(options);
    // "yesnocancel" has to precede "yesno", which it contains; the other way round it would give 4
    // instead of 3.
    const int buttons = FirstFound(
        options, {{"okcancel", 1}, {"retrycancel", 5}, {"yesnocancel", 3}, {"yesno", 4}, {"abortretryignore", 2}}, 0);
    const int icon = FirstFound(options,
                                {{"exclaimation", 0x30}, {"warning", 0x30}, {"information", 0x40}, {"question", 0x20},
                                 {"stop", 0x10}, {"error", 0x10}, {"hand", 0x10}},
                                0);
    const int defaultButton =
        Has(options, "defbutton1") ? 0 : FirstFound(options, {{"defbutton2", 0x100}, {"defbutton3", 0x200}, {"defbutton4", 0x300}}, 0);
    return buttons | icon | defaultButton;
}

// Tries a number, then modifier names, then arrow names, then the first character. On a US layout
// "a" becomes 'A', whose scan result 0x141 less 256 gives 65.
int VirtualKeyOfText(const std::string& key)
{
    if (key.empty())
        return 0;
    char* end = nullptr;
    // Accepted only when the whole text is a number, which is then the key code itself: "65" gives
    // 65.
    const long number = std::strtol(key.c_str(), &end, 10);
    if (end && *end == '\0' && end != key.c_str())
        return int(number);
    const std::string upper = Upper(key);
    // Matched anywhere in the text, so "LEFT SHIFT" gives 16.
    const int modifier =
        FirstFound(upper, {{"CTRL", 17}, {"CONTROL", 17}, {"SHIFT", 16}, {"ALT", 18}, {"SPACE", 32}, {"RETURN", 13}, {"ENTER", 13}}, 0);
    if (modifier)
        return modifier;
    // Compared whole, unlike the modifiers: a substring search would find "UP" in "PAGE UP".
    static constexpr Named kArrows[] = {{"UP", 38},    {"ARROW UP", 38},   {"DOWN", 40},  {"ARROW DOWN", 40},
                                        {"LEFT", 37},  {"ARROW LEFT", 37}, {"RIGHT", 39}, {"ARROW RIGHT", 39}};
    for (const Named& arrow : kArrows)
        if (upper == arrow.name)
            return arrow.code;
    // Only characters typed with Shift (the upper-cased letters among them) come out positive.
    return VkKeyScanA(upper[0]) - 256;
}

void SetRubyPaths(const std::string& installFolder, const std::string& exeFolder)
{
    const std::string install = Slashed(installFolder);
    const std::string exe = Slashed(exeFolder);
    rb_gv_set("$INSTALL_PATH", RubyStringFromText(install));
    rb_gv_set("$EXE_PATH", RubyStringFromText(exe));
    const VALUE loadPath = rb_gv_get("$LOAD_PATH");
    rb_ary_push(loadPath, RubyStringFromText(install + "/RubyInc"));
    rb_ary_push(loadPath, RubyStringFromText(install + "/RubyBin64"));
    rb_ary_push(loadPath, RubyStringFromText(exe + "/RubyBin64"));
}

void InitRubyPaths()
{
    SetRubyPaths(std::string(GetInstallFolder().GetString()), std::string(GetModuleFolder().GetString()));
}

void InitKernelFunctions()
{
    rb_define_global_function("alert", RUBY_METHOD_FUNC(AlertFunction), 1);
    rb_define_global_function("showCursor", RUBY_METHOD_FUNC(ShowCursorFunction), 1);
    rb_define_global_function("messageBox", RUBY_METHOD_FUNC(MessageBoxFunction), -1);
    rb_define_global_function("playSound", RUBY_METHOD_FUNC(PlaySoundFunction), -1);
    rb_define_global_function("extractGoalData", RUBY_METHOD_FUNC(ExtractGoalDataFunction), 1);
    rb_define_global_function("schematicLocation", RUBY_METHOD_FUNC(SchematicLocationFunction), 0);
    rb_define_method(rb_path2class("RubyEdit"), "isKeyPressed", RUBY_METHOD_FUNC(IsKeyPressed), 1);
    int state = 0;
    // A failure is reported through state, so it is raised again here to make the initialiser
    // fail.
    RubyEvalString(kKernelFunctionsPrelude, &state);
    if (state != 0)
        rb_raise(rb_eRuntimeError, "the Kernel prelude failed");
}
