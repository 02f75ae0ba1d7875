// The question-bank loader on arbitrary text: it either loads or reports a malformed bank
// with QuestionBankError, and whatever it loads keeps keys 1..N with four-field lines.
#include <cstdint>
#include <cstdlib>

#include "platform/HeadlessEngine.h"
#include "model/GameDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& f = platform::HeadlessEngine::get();
    f.engine->overrideText(GameDataManager::QuestionAsset, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    QObject* holder = engine::createObject("bank");
    auto* manager = engine::addComponent<GameDataManager>(holder);
    try {
        manager->Initialize();
        int expected = 1;
        for (const auto& [key, question] : manager->GetQuestionList()) {
            if (key != expected++ || !question) std::abort();
        }
        if (!manager->GetQuestionList().empty()) {
            manager->DecideQuestion();
            if (!manager->CurrentQuestion) std::abort();
        }
    } catch (const QuestionBankError&) {
    }
    engine::destroyObject(holder);
    f.engine->tick(0);
    return 0;
}
