#pragma once
// The question bank (read once from the built-in text asset "MasterData/question"), the
// question of the current game and which word goes to which side, and the in-memory forms
// of the saved unlocks: the announced question count and the end of the ad-free period.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/SingletonComponent.h"
#include "model/GameSettings.h"
#include "model/Question.h"

using QuestionMap = std::map<int, std::shared_ptr<Question>>;

// A built-in bank that cannot be read is a programming error: start-up stops with this,
// naming the asset, the line and the fault.
class QuestionBankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameDataManager : public SingletonComponent<GameDataManager> {
    Q_OBJECT
public:
    static constexpr int DefaultQuestionNum = 888;
    static constexpr int MaxQuestionNum = 1030;
    static inline const QString QuestionAsset = QStringLiteral("MasterData/question");

    GameDataManager();

    // The question of the current game (null before the first draw).
    std::shared_ptr<Question> CurrentQuestion;
    // 0: citizens get Name1, wolves Name2; 1: the other way round.
    int SubjectSwap = 0;
    // Announced questions: 888 plus the unlocked ones. With the built-in bank only questions
    // with a key up to this number come up in a draw; a bank given instead plays whole.
    int QuestionNum = 0;
    // End of the ad-free period; the earliest date until the first load.
    QDateTime DeleteAdTime;

    // Saved values first, then the bank. Throws QuestionBankError for a malformed bank.
    void Initialize();

    // The questions of a bank given as the bytes of its file, as it would load; throws
    // QuestionBankError for one that cannot be read, naming the line and the fault only.
    static int CountQuestions(const QByteArray& bytes);

    // Keys 1..N in file order.
    const QuestionMap& GetQuestionList() const { return questions; }
    // True when the bank is not the built-in one: then every question of it can come up,
    // whatever QuestionNum says. The announced count and its unlocks count the built-in
    // bank's questions, and a bank of the players' own has no such count.
    bool PlaysWholeBank() const { return wholeBank; }
    // Every line of the bank file split at commas, header included.
    const std::vector<QStringList>& CsvDatas() const { return csvDatas; }

    // The category whose bank text is exactly `categoryString`; anything else is All.
    static ::Category GetCategoryNo(const QString& categoryString);
    // Display name, or empty for a value outside the table.
    QString CategoryToString(::Category category) const;
    QString CategoryToString(int category) const { return CategoryToString(static_cast<::Category>(category)); }
    // Questions of exactly that category (and with the child flag, if asked), in bank order.
    bool GetQuestionByCategory(QuestionMap& filteredQuestions, int category, bool enabledChild) const;

    // New question for the settings' category, then a new SubjectSwap (two draws).
    void DecideQuestion();
    // The word a player of that role sees in the current game.
    QString GetSubject(GameSettings::PlayerType playerType) const;
    // How that word is read, in hiragana; empty when the bank gives no reading (a word
    // without kanji, or a bank without the reading fields).
    QString GetSubjectReading(GameSettings::PlayerType playerType) const;
    // The readings of a question's two words (fields 5 and 6 of its bank line).
    struct Readings {
        QString reading1;
        QString reading2;
    };
    const Readings& ReadingsOf(const Question& question) const;
    bool IsMaxQuestion() const { return QuestionNum >= MaxQuestionNum; }

    void LoadQuestionNum();
    // An unreadable stored end counts as no running period, as a missing one does, and so
    // does one more than a day (and a minute, for clock corrections) ahead.
    void LoadDeleteAdTime();
    // Reads the store anew; true while the stored end is still in the future.
    bool IsDeleteAdTime();

private:
    struct CandidateList {
        std::vector<int> keys; // ascending
        std::vector<std::shared_ptr<Question>> questions;
    };

    void LoadQuestionData();
    std::shared_ptr<Question> LotQuestion(::Category category) const;
    const CandidateList& Candidates(::Category category, bool enableLoveAdult) const;

    // Which of the current question's words a role sees: true for Name1.
    bool SeesName1(GameSettings::PlayerType playerType) const;

    QuestionMap questions;
    bool wholeBank = false;
    // Kept beside the bank rather than in `Question`, which holds only the four fields of a
    // question; only questions whose line gives a reading are here.
    std::map<const Question*, Readings> readings;
    std::map<::Category, QString> categoryStringMap;
    std::vector<QStringList> csvDatas;
    mutable std::map<std::pair<int, bool>, CandidateList> candidateLists;
};
