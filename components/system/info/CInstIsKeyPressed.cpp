#include "components/system/info/CInstIsKeyPressed.h"

#include "components/shared/samples/WaveData.h"
#include "engine/protocol/CConnectorIn.h"
#include "platform/win/Crt.h"
#include "platform/win/KeyState.h"
#include "platform/window/KeyTranslation.h"

namespace {

struct ModifierName {
    const char* name;
    int vk;
};

// Looked for in this order: "CTRL+SHIFT" tests the control key.
constexpr ModifierName kModifiers[] = {
    {"CTRL", VK_CONTROL},
    {"CONTROL", VK_CONTROL},
    {"SHIFT", VK_SHIFT},
    {"ALT", VK_MENU},
};

// VkKeyScanA's high byte: the shift state that types the character.
constexpr int kShiftOnly = 0x100;

} // namespace

int KeyOfText(CString text)
{
    const int32_t code = crt::atol(text);
    if (code != 0)
        return code > 0 ? code : 0;
    if (text.IsEmpty())
        return 0;
    text.MakeUpper();
    for (const ModifierName& modifier : kModifiers)
        if (text.Find(modifier.name) >= 0)
            return modifier.vk;
    // Upper-cased letters are typed with Shift, so they are found; unshifted characters
    // (digits, punctuation) and those needing Ctrl or Alt are not.
    const int key = VkKeyScanA(text[0]) - kShiftOnly;
    return key > 0 ? key : 0;
}

CInstIsKeyPressed::CInstIsKeyPressed(int typeId, CSynth* synth, CInstCustom* parent, int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

bool CInstIsKeyPressed::R2L_GetBoolean(CallId id, int16_t)
{
    CConnectorIn* keyInput = GetInputConnector(0);
    const int key = KeyOfText(keyInput ? keyInput->R2L_GetString(id) : CString());
    return key > 0 && GetKeyState(key) < 0;
}

void CInstIsKeyPressed::L2R_TriggerId(CallId id, int16_t)
{
    FireOutput(*this, 0, id);
}
