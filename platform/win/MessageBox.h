#pragma once
// Message boxes. There is no desktop to show them on from inside a plug-in, and they are
// raised from any thread, the audio thread included, so a box goes to a replaceable
// handler that answers at once. The default handler writes "caption: text" to stderr
// and answers the box's default button; tests install their own to see the text and
// style and choose the answer.
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// Buttons
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONHAND = MB_ICONERROR;
constexpr UINT MB_ICONSTOP = MB_ICONERROR;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
// Modality and placement (kept in the style for handlers; the default ignores them)
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

// Answers
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    void* owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs a handler (an empty one restores the default); returns the one it replaces
// (empty when the default was in place).
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The id of the default button of a style: the MB_DEFBUTTONn-th of its button set, the
// first when the set has fewer.
int DefaultMessageBoxAnswer(UINT type);

// A null caption reads "Error"; a null text is empty. Inside a DeferredMessageBoxes scope
// the box is held for the UI thread and answered with its default button.
int MessageBoxA(void* owner, const char* text, const char* caption, UINT type);
// The application's box: captioned with the product's name.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
