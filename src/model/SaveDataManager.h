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

    // The most questions the unlocks can add to the built-in number.
    static constexpr int MaxAddQuestionNum = 1030 - 888;

    // Fills both values from the store; a missing count is 0, a missing end is now. A count
    // that is no whole number, or below 0, reads as 0; one above what the unlocks can add
    // reads as that most.
    void Load(SaveData& saveData) const;
    // Adds to the stored count (not to the count in memory) and stores the sum. False when
    // it did not reach persistent storage.
    bool SaveAddQuestion(int addQuestionNum);
    // Ends the ad-free period exactly one day from now (replacing any running one). False
    // when it did not reach persistent storage.
    bool SaveDeleteAdTime();
    // Puts `end` in the store in place of the stored end, for the store's next save to write;
    // for an end that reads differently from what is stored (one pulled back to a day ahead).
    void KeepDeleteAdTime(const QDateTime& end);

    // The stored date text: ISO 8601 with milliseconds and the offset from UTC, so that it
    // reads back to the same moment whatever the locale or time zone is by then. Parsing
    // reads that form first, then the current locale's short date and long time (the
    // customary form of this value, which a store written by another build or by hand may
    // hold), and gives an invalid QDateTime for anything else.
    static QString FormatDateTime(const QDateTime& dateTime);
    static QDateTime ParseDateTime(const QString& text);

private:
    SaveDataManager() = default;
    bool Save(int addQuestionNum);
};
