// Random bytes as what reaches an index selector: the first byte says whether the list is
// sorted and whether a choice text is linked, the rest is the list text and the choice text
// (split at the first NUL). The list is read, then every row is clicked and a property edit
// arrives; the index always stays inside the rows and the text output matches it.
#include "components/gui/controls/CInstIndexSelector.h"
#include "tests/components/gui/MouseTestSupport.h"

#include <cstdlib>
#include <string_view>

namespace {

void Check(CInstIndexSelector& selector)
{
    const int rows = int(selector.GetOptions().size());
    const int index = selector.GetSelectedIndex();
    if (rows == 0 ? index != -1 : index < 0 || index >= rows)
        std::abort();
    const CString text = selector.R2L_GetString(selector.NextTriggerId(), 1);
    if (rows > 0 && !(text == selector.GetOptions()[size_t(index)]))
        std::abort();
    if (selector.R2L_GetInt(selector.NextTriggerId(), 0) != std::max(index, 0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    const std::string_view list = rest.substr(0, split);
    const std::string_view choice = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

    MouseBench b;
    auto* selector = b.Make<CInstIndexSelector>(408, {ctString, ctBoolean, ctString}, {ctInt, ctString});
    CTestValueSource* listSource = b.Source(selector, 0);
    CTestValueSource* sortSource = b.Source(selector, 1, (data[0] & 1) ? 1.0f : 0.0f);
    listSource->text = CString(list.data(), int(list.size()));
    if (data[0] & 2) {
        CTestValueSource* choiceSource = b.Source(selector, 2);
        choiceSource->text = CString(choice.data(), int(choice.size()));
    }
    for (const int16_t input : {int16_t(0), int16_t(1), int16_t(2)}) {
        selector->L2R_TriggerId(selector->NextTriggerId(), input);
        Check(*selector);
    }
    const int rows = int(selector->GetOptions().size());
    for (int row = 0; row < std::min(rows, 64); ++row) {
        selector->ToggleOption(row);
        Check(*selector);
    }
    // The list read again unsorted, then sorted.
    for (const float sorted : {0.0f, 1.0f}) {
        sortSource->number = sorted;
        selector->L2R_TriggerId(selector->NextTriggerId(), 1);
        Check(*selector);
    }
    return 0;
}
