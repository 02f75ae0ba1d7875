// The question-bank loader on arbitrary text: it either loads or reports a malformed bank
// with QuestionBankError; what it loads keeps keys 1..N, and a draw gives each side one
// word of the pair.
#include <cstdint>
#include <cstdlib>

#include "model/GameDataManager.h"
#include "services/doubles/HeadlessEngine.h"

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
        // A bank may lack candidates for the chosen category; the draw must cope either way.
        manager->DecideQuestion();
        if (const auto& q = manager->CurrentQuestion) {
            const QString wolf = manager->GetSubject(GameSettings::PlayerType::Minority);
            const QString citizen = manager->GetSubject(GameSettings::PlayerType::Majority);
            if (!((wolf == q->Name1() && citizen == q->Name2()) || (wolf == q->Name2() && citizen == q->Name1()))) std::abort();
        }
    } catch (const QuestionBankError&) {
    }
    engine::destroyObject(holder);
    f.engine->tick(0);
    return 0;
}
