#pragma once
// The two values earned with rewarded videos that survive between runs: how many extra
// questions are unlocked ("addQuestionNum") and when the ad-free period ends
// ("deleteAdTime", local date and time as text). Only SaveDataManager touches these keys;
// it reaches the platform's settings store anew on every call and flushes every write.
#include <QDateTime>
#include <QString>

// Transfer record from the store to the game data; made fresh for every load.
class SaveData {
public:
    int AddQuestionNum() const { return addQuestionNum_; }
    void SetAddQuestionNum(int value) { addQuestionNum_ = value; }
    const QString& DeleteAdTime() const { return deleteAdTime_; }
    void SetDeleteAdTime(const QString& value) { deleteAdTime_ = value; }

private:
    int addQuestionNum_ = 0;
    QString deleteAdTime_;
};

class SaveDataManager {
public:
    static constexpr const char* AddQuestionNumKey = "addQuestionNum";
    static constexpr const char* DeleteAdTimeKey = "deleteAdTime";

    static SaveDataManager& Instance();

    // Fills both values from the store; a missing count is 0, a missing end is now.
    void Load(SaveData& saveData) const;
    // Adds to the stored count (not to the count in memory) and stores the sum.
    void SaveAddQuestion(int addQuestionNum);
    // Ends the ad-free period exactly one day from now (replacing any running one).
    void SaveDeleteAdTime();

    // The stored date text: the current locale's short date and long time, to the second,
    // without a time zone, and always with a four-digit year so that it reads back to the
    // same moment under the same locale. Parsing gives an invalid QDateTime for text that
    // this locale cannot read.
    static QString FormatDateTime(const QDateTime& dateTime);
    static QDateTime ParseDateTime(const QString& text);

private:
    SaveDataManager() = default;
    void Save(int addQuestionNum);
};
