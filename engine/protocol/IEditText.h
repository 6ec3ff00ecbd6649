#pragma once
// IEditText: a component that holds an edit text and applies it on request, as an edit
// box does when the user commits what was typed. A component that sets another's value
// through its text (the stream de-zipper sets its glide length so) reaches it through
// this, without knowing the edit box's class.
#include "platform/mfc/CString.h"

class IEditText {
public:
    virtual ~IEditText() = default;
    // Replaces the text; nothing is applied or sent yet.
    virtual void SetEditText(const CString& text) = 0;
    // Applies the text to the value, prints it anew and sends a trigger with a fresh call
    // id on output 0, so that what is linked there pulls the new value.
    virtual void CommitEditText() = 0;
};
