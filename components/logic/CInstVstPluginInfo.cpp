/*
 * Turns the component's inputs into plug-in details on demand. No result is stored, so a caller
 * that asks twice pulls twice; the category, the version and the class id get further work, while
 * the other accessors return what was pulled.
 */
#include "components/logic/CInstVstPluginInfo.h"

#include "base/PluginSubCategories.h"
#include "base/StringUtils.h"
#include "components/logic/InputPulls.h"

namespace {

constexpr int kEffectCategory = 0;
constexpr int kInstrumentCategory = 19;

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

CString CInstVstPluginInfo::Text(int input)
{
    return input_pulls::Text(*this, input, NextTriggerId());
}

bool CInstVstPluginInfo::Flag(int input)
{
    return input_pulls::Boolean(*this, input, NextTriggerId());
}

bool CInstVstPluginInfo::IsEffect()
{
    return Lowered(Text(0)).Find("instrument") < 0;
}

int CInstVstPluginInfo::GetCategoryIndex()
{
    CString category = Lowered(Text(0));
    category.Trim();
    for (int index = 0; index < kPluginSubCategoryCount; ++index)
        if (category == Lowered(GetPluginSubCategories(index)))
            return index;
    // Reached when the text equals no sub-category: "My Instrument Pack" then gives 19 because it
    // contains "instrument".
    return IsEffect() ? kEffectCategory : kInstrumentCategory;
}

CString CInstVstPluginInfo::GetIntInputText3()
{
    if (!input_pulls::Linked(*this, 3))
        return CString();
    CString text;
    text.Format("%d", input_pulls::Int(*this, 3, NextTriggerId()));
    return text;
}

GUID CInstVstPluginInfo::GetGuidInput5()
{
    // Old braces and blanks go first, so " { abc } " and "abc" both reach the parser as "{abc}".
    CString text = Text(5);
    text.TrimLeft(' ');
    text.TrimLeft('{');
    text.TrimLeft(' ');
    text.TrimRight(' ');
    text.TrimRight('}');
    text.TrimRight(' ');
    GUID guid;
    StringToGuid("{" + text + "}", guid);
    return guid;
}
