#include "GameDataManager.h"

#include <QStringDecoder>
#include <algorithm>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "model/DictionaryExtensions.h"
#include "model/SaveDataManager.h"
#include "services/SettingsStore.h"

namespace {

struct CategoryText {
    ::Category category;
    const char* displayName;
    const char* bankText; // null: no question carries this category
};

const CategoryText categoryTable[] = {
    {::Category::All, "すべて", nullptr},
    {::Category::General, "一般", "一般"},
    {::Category::Food, "食べ物", "食べ物"},
    {::Category::Child, "お子様向け", nullptr},
    {::Category::School, "学校", "学校"},
    {::Category::Otaku, "アニメ・ゲーム", "オタク"},
    {::Category::Love, "恋愛", "恋愛"},
    {::Category::Adult, "少しアダルト", "アダルト"},
};

// Cut at LF, CR or CRLF; a break at the very end makes no extra line. The lines are views
// into `text`.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') continue;
        lines.append(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.sliced(start));
    return lines;
}

QStringList splitFields(QStringView line)
{
    QStringList fields;
    fields.reserve(4);
    qsizetype start = 0;
    for (qsizetype i = 0;; ++i) {
        if (i == line.size() || line.at(i) == u',') {
            fields.append(line.sliced(start, i - start).toString());
            if (i == line.size()) break;
            start = i + 1;
        }
    }
    return fields;
}

// The fault of `source` (the asset's name; empty for a file its reader names) at `line` (0: the whole).
[[noreturn]] void bankError(const QString& source, int line, const QString& problem)
{
    QStringList where;
    if (!source.isEmpty()) where.append(source);
    if (line > 0) where.append(QStringLiteral("line ") + QString::number(line));
    const QString place = where.join(QLatin1Char(' '));
    throw QuestionBankError((place.isEmpty() ? problem : place + QStringLiteral(": ") + problem).toStdString());
}

// Whether a question can come up for the chosen category (with the love/adult opt-in,
// which only matters for All).
bool isCandidate(const Question& q, ::Category category, bool enableLoveAdult)
{
    const auto own = static_cast<::Category>(q.Category());
    switch (category) {
    case ::Category::All:
        return enableLoveAdult || (own != ::Category::Love && own != ::Category::Adult);
    case ::Category::Child:
        return q.enableChild();
    case ::Category::Adult:
        return own == ::Category::Love || own == ::Category::Adult;
    default:
        return own == category;
    }
}

} // namespace

static_assert(SaveDataManager::MaxAddQuestionNum == GameDataManager::MaxQuestionNum - GameDataManager::DefaultQuestionNum);

GameDataManager::GameDataManager() : DeleteAdTime(QDate(1, 1, 1), QTime(0, 0))
{
    for (const auto& entry : categoryTable) categoryStringMap[entry.category] = QString::fromUtf8(entry.displayName);
}

void GameDataManager::Initialize()
{
    LoadQuestionNum();
    LoadDeleteAdTime();
    LoadQuestionData();
}

namespace {

// A whole bank read from its text: every line split at commas (header included), the
// questions keyed 1..N in file order, and the readings of those that have them.
struct ParsedBank {
    std::vector<QStringList> lines;
    QuestionMap questions;
    std::map<const Question*, GameDataManager::Readings> readings;
};

ParsedBank parseBank(const QByteArray& bytes, const QString& source)
{
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) bankError(source, 0, QStringLiteral("not valid UTF-8"));

    ParsedBank bank;
    const QList<QStringView> textLines = splitLines(text);
    bank.lines.reserve(textLines.size());
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        // A blank line (an editor's last line, one of blanks alone) holds no question. The
        // header is the first line whatever it holds.
        if (i > 0 && textLines[i].trimmed().isEmpty()) continue;
        bank.lines.push_back(splitFields(textLines[i]));
        if (i == 0) continue;
        const QStringList& fields = bank.lines.back();
        const int lineNo = int(i) + 1;
        if (fields.size() < 4)
            bankError(source, lineNo, QStringLiteral("%1 field(s), at least 4 expected").arg(fields.size()));
        bool isInt = false;
        const int flag = fields[3].toInt(&isInt, 10);
        if (!isInt) bankError(source, lineNo, QStringLiteral("child flag \"%1\" is not an integer").arg(fields[3]));
        auto q = std::make_shared<Question>();
        q->SetCategory(int(GameDataManager::GetCategoryNo(fields[0])));
        q->SetName1(fields[1]);
        q->SetName2(fields[2]);
        q->SetEnableChild(flag == 1);
        // Fields 5 and 6, when the line has them, are the words' readings.
        if (fields.size() >= 6 && (!fields[4].isEmpty() || !fields[5].isEmpty()))
            bank.readings.emplace(q.get(), GameDataManager::Readings{fields[4], fields[5]});
        bank.questions.emplace(int(bank.questions.size()) + 1, std::move(q));
    }
    return bank;
}

} // namespace

int GameDataManager::CountQuestions(const QByteArray& bytes) { return int(parseBank(bytes, QString()).questions.size()); }

void GameDataManager::LoadQuestionData()
{
    const engine::Engine& engine = engine::Engine::instance();
    const auto bytes = engine.loadText(QuestionAsset);
    if (!bytes) bankError(QuestionAsset, 0, QStringLiteral("asset not found"));
    // Built aside and swapped in whole, so a fault never leaves a half-filled bank. Parsed
    // here, where it is needed (well under a millisecond): a parse on a thread of its own
    // could still be running when an early exit tears down the statics it reads.
    ParsedBank bank = parseBank(*bytes, QuestionAsset);
    csvDatas = std::move(bank.lines);
    questions = std::move(bank.questions);
    readings = std::move(bank.readings);
    wholeBank = engine.hasTextOverride(QuestionAsset);
    candidateLists.clear();
}

::Category GameDataManager::GetCategoryNo(const QString& categoryString)
{
    // Compared as UTF-16 strings made once: the loader asks for every line of the bank.
    static const auto bankTexts = [] {
        std::vector<std::pair<QString, ::Category>> texts;
        for (const auto& entry : categoryTable)
            if (entry.bankText) texts.emplace_back(QString::fromUtf8(entry.bankText), entry.category);
        return texts;
    }();
    for (const auto& [text, category] : bankTexts)
        if (categoryString == text) return category;
    return ::Category::All;
}

QString GameDataManager::CategoryToString(::Category category) const
{
    const auto it = categoryStringMap.find(category);
    return it == categoryStringMap.end() ? QString() : it->second;
}

bool GameDataManager::GetQuestionByCategory(QuestionMap& filteredQuestions, int category, bool enabledChild) const
{
    filteredQuestions.clear();
    for (const auto& [key, q] : questions)
        if (q->Category() == category && (!enabledChild || q->enableChild())) filteredQuestions.emplace(key, q);
    return true;
}

void GameDataManager::DecideQuestion()
{
    CurrentQuestion = LotQuestion(static_cast<::Category>(GameSettings::Instance()->Category()));
    SubjectSwap = engine::Random::range(0, 2);
}

std::shared_ptr<Question> GameDataManager::LotQuestion(::Category category) const
{
    // From the built-in bank only the announced questions come up: keys up to QuestionNum,
    // so unlocking one more question really adds one to the pool. A bank the players gave
    // is theirs whole: its questions are not the ones the count announces.
    const int bankSize = int(questions.size());
    const int unlocked = wholeBank ? bankSize : std::clamp(QuestionNum, 0, bankSize);
    const bool enableLoveAdult = GameSettings::Instance()->EnableLoveAduleCategory();

    if (category == ::Category::All && enableLoveAdult) {
        // The whole (unlocked) bank: one draw of a key.
        const int limit = unlocked > 0 ? unlocked : bankSize;
        const int key = engine::Random::range(1, limit + 1);
        const auto it = questions.find(key);
        return it == questions.end() ? nullptr : it->second;
    }

    // The candidates in key order, as a filtered copy of the bank would hold them; those
    // among the unlocked keys are a prefix of the category's list.
    const CandidateList* list = &Candidates(category, enableLoveAdult);
    // A bank with no question at all of the chosen kind (one the players made themselves,
    // say): a question from the whole bank rather than a blank word card; the love/adult
    // opt-in still holds where the bank allows.
    if (list->questions.empty()) list = &Candidates(::Category::All, enableLoveAdult);
    if (list->questions.empty()) list = &Candidates(::Category::All, true);
    const CandidateList& all = *list;
    const auto unlockedEnd = std::upper_bound(all.keys.begin(), all.keys.end(), unlocked);
    size_t count = size_t(unlockedEnd - all.keys.begin());
    // Nothing of this category among the unlocked questions: rather than leave the game
    // without a question, draw from all of the category's questions.
    if (count == 0) count = all.questions.size();
    const std::span<const std::shared_ptr<Question>> candidates(all.questions.data(), count);
    return DictionaryExtensions::ElementAtRandom(candidates);
}

const GameDataManager::CandidateList& GameDataManager::Candidates(::Category category, bool enableLoveAdult) const
{
    // Worked out once per bank: the filter depends only on the question and the choice.
    const auto key = std::make_pair(int(category), enableLoveAdult);
    auto it = candidateLists.find(key);
    if (it != candidateLists.end()) return it->second;
    CandidateList list;
    for (const auto& [k, q] : questions)
        if (isCandidate(*q, category, enableLoveAdult)) {
            list.keys.push_back(k);
            list.questions.push_back(q);
        }
    return candidateLists.emplace(key, std::move(list)).first->second;
}

bool GameDataManager::SeesName1(GameSettings::PlayerType playerType) const
{
    const bool citizen = playerType == GameSettings::PlayerType::Majority;
    return citizen == (SubjectSwap == 0);
}

QString GameDataManager::GetSubject(GameSettings::PlayerType playerType) const
{
    if (!CurrentQuestion) return QString();
    return SeesName1(playerType) ? CurrentQuestion->Name1() : CurrentQuestion->Name2();
}

QString GameDataManager::GetSubjectReading(GameSettings::PlayerType playerType) const
{
    if (!CurrentQuestion) return QString();
    const Readings& r = ReadingsOf(*CurrentQuestion);
    return SeesName1(playerType) ? r.reading1 : r.reading2;
}

const GameDataManager::Readings& GameDataManager::ReadingsOf(const Question& question) const
{
    static const Readings none;
    const auto it = readings.find(&question);
    return it == readings.end() ? none : it->second;
}

void GameDataManager::LoadQuestionNum()
{
    SaveData saveData;
    SaveDataManager::Instance().Load(saveData);
    QuestionNum = saveData.AddQuestionNum() + DefaultQuestionNum;
}

void GameDataManager::LoadDeleteAdTime()
{
    SaveData saveData;
    SaveDataManager::Instance().Load(saveData);
    const QDateTime parsed = SaveDataManager::ParseDateTime(saveData.DeleteAdTime());
    const QDateTime now = engine::Engine::instance().clock().localNow();
    // Text that cannot be read (damaged, or in the locale form of another locale) means
    // no running period, just like a missing value.
    if (!parsed.isValid()) {
        DeleteAdTime = now;
        return;
    }
    DeleteAdTime = parsed;
    // An end further ahead than a reward gives comes from a clock set back since the reward
    // (or an edited file): the period runs a day from now, and that end is what is stored
    // from the next save on, so it does not move with every later look.
    if (now.msecsTo(parsed) > platform::kStoredTimeMaxAheadMs) {
        DeleteAdTime = now.addMSecs(platform::kStoredTimeMaxAheadMs);
        SaveDataManager::Instance().KeepDeleteAdTime(DeleteAdTime);
    }
}

bool GameDataManager::IsDeleteAdTime()
{
    LoadDeleteAdTime();
    // Counted with the fraction of a second: the period runs until its very end.
    return engine::Engine::instance().clock().localNow().msecsTo(DeleteAdTime) > 0;
}
