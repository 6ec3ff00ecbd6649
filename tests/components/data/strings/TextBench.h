#pragma once
// The data bench with the rows of the text, string and string-array components copied
// from the real catalogue, and a rig that records which outputs fired in which order.
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/components/data/arrays/ArrayBench.h"

#include <algorithm>
#include <string>
#include <vector>

class TextBench : public ArrayBench {
public:
    TextBench()
    {
        // Fonts, formats and measuring need the drawing library, which a plug-in starts.
        Gdiplus::StartGdiplusForProcess();
        for (int id : {431, 510, 511, 593, 1001, 407, 215, 1015, 338, 273, 493, 494, 441, 573, 438,
                       572, 435, 437, 436, 433, 432, 592, 1000, 249, 216, 589, 590})
            DefineFromCatalogue(id);
    }

    // A source of a text linked to an input.
    CValueInst* FeedText(CInst* component, int input, const char* text)
    {
        CValueInst* source = Feed(component, input, ctString);
        source->stringValue = text;
        return source;
    }
    CValueInst* FeedInt(CInst* component, int input, int value)
    {
        CValueInst* source = Feed(component, input, ctInt);
        source->intValue = value;
        source->floatValue = float(value);
        return source;
    }
    CValueInst* FeedBoolean(CInst* component, int input, bool value)
    {
        CValueInst* source = Feed(component, input, ctBoolean);
        source->boolValue = value;
        return source;
    }
    CValueInst* FeedStrings(CInst* component, int input, std::vector<CString> strings)
    {
        CValueInst* source = Feed(component, input, ctStringArray);
        source->strings = std::move(strings);
        return source;
    }
};

// Probes on a component's outputs that note the order in which they fire.
class FiringOrder {
public:
    FiringOrder(TextBench& bench, CInst* component, int outputs)
    {
        for (int j = 0; j < outputs; ++j) {
            m_probes.push_back(bench.Probe(component, j));
            m_probes.back()->order = &m_order;
        }
        for (CProbeInst* probe : m_probes)
            probe->triggers.clear(); // what linking them sent
        m_order.clear();
    }
    // The outputs fired since the last call, as a text such as "012".
    std::string Fired()
    {
        std::string fired;
        for (CProbeInst* probe : m_order)
            fired += char('0' + (std::find(m_probes.begin(), m_probes.end(), probe) - m_probes.begin()));
        m_order.clear();
        return fired;
    }
    CProbeInst* Probe(int output) { return m_probes[size_t(output)]; }

private:
    std::vector<CProbeInst*> m_probes;
    std::vector<CProbeInst*> m_order;
};

inline std::vector<std::string> Texts(const std::vector<CString>* strings)
{
    std::vector<std::string> texts;
    if (strings)
        for (const CString& s : *strings)
            texts.emplace_back(s.GetString(), size_t(s.GetLength()));
    return texts;
}

inline std::string Text(const CString& s)
{
    return std::string(s.GetString(), size_t(s.GetLength()));
}

inline std::vector<CString> CStrings(const std::vector<std::string>& texts)
{
    std::vector<CString> strings;
    for (const std::string& text : texts)
        strings.emplace_back(text.data(), int(text.size()));
    return strings;
}
