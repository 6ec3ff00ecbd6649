#include "codegen/dsp/TranslateDspCode.h"

#include "codegen/dsp/CDspTranslator.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Translator instances not in use. Building one builds its grammar, so they are kept.
class TranslatorPool {
public:
    std::unique_ptr<CDspTranslator> Take()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_idle.empty()) {
                std::unique_ptr<CDspTranslator> translator = std::move(m_idle.back());
                m_idle.pop_back();
                return translator;
            }
        }
        return std::make_unique<CDspTranslator>();
    }

    void Give(std::unique_ptr<CDspTranslator> translator)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_idle.push_back(std::move(translator));
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<CDspTranslator>> m_idle;
};

TranslatorPool& Pool()
{
    static TranslatorPool pool;
    return pool;
}

} // namespace

DspTranslation TranslateDspCode(const CString& code)
{
    DspTranslation translation;
    try {
        TranslatorPool& pool = Pool();
        std::unique_ptr<CDspTranslator> translator = pool.Take();
        const char* first = code.GetString();
        CDspTranslator::Result result = translator->Translate(first, first + code.GetLength());
        pool.Give(std::move(translator));
        // The text is handed over, not copied: it is the size of the whole program. One
        // too long for the string to count fails like running out of memory does.
        translation.text = CString(std::move(result.text));
        translation.ok = result.ok;
        translation.errorPosition = result.errorPosition;
        translation.message = result.message.c_str();
        translation.carriesNothing = result.carriesNothing;
    } catch (...) {
        // Only running out of memory gets here.
        translation = DspTranslation();
        translation.errorPosition = 0;
        translation.message = "translation failed";
    }
    return translation;
}
