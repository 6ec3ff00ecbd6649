/*
 * Lists the attached controllers anew on each trigger of input 0, stores the result in two
 * parallel lists and fires both outputs. The lists are filled in one loop, so entry i of each
 * describes the same controller.
 */
#include "components/hardware/gamepad/CInstDirectInputJoystickList.h"

#include "catalogue/StringResources.h"
#include "components/hardware/OutputFiring.h"
#include "components/hardware/gamepad/CDirectInputJoystickDevice.h"

CInstDirectInputJoystickList::CInstDirectInputJoystickList(int typeId, CSynth* synth, CInstCustom* parent,
                                                           int16_t x, int16_t y)
    : CInst(typeId, synth, parent, x, y)
{
    TrackNewInstance();
}

CString CInstDirectInputJoystickList::GetTypeName() { return LoadStringResource(26421); }
CString CInstDirectInputJoystickList::GetTypeDescription() { return LoadStringResource(26422); }

bool CInstDirectInputJoystickList::WantsValueOnLink(int16_t)
{
    return false; // a new link does not list
}

std::vector<CString>* CInstDirectInputJoystickList::R2L_GetStringArray(CallId, int16_t output)
{
    std::vector<CString>* list = output == 0 ? &m_names : output == 1 ? &m_instanceTexts : nullptr;
    // Both lists start out empty, so the answer is null before the first trigger too.
    return list && !list->empty() ? list : nullptr;
}

void CInstDirectInputJoystickList::L2R_TriggerId(CallId, int16_t input)
{
    if (input != 0)
        return;
    std::vector<JoystickListing> listings;
    // The result is not needed: without SDL the listing comes back empty, so the old entries are
    // dropped and both outputs still fire.
    CDirectInputJoystickDevice::EnumerateJoysticks(listings);
    m_names.clear();
    m_instanceTexts.clear();
    for (JoystickListing& listing : listings) {
        m_names.push_back(listing.name);
        m_instanceTexts.push_back(listing.instanceText);
    }
    FireOutputRange(*this, 0, 1, NextTriggerId());
}
