#pragma once
// What the players choose before a game (player count, split into wolves and citizens,
// category, talk time, automatic split, love/adult opt-in) and the players themselves, and
// the division of roles when a game starts. All changes keep
// MinorityPlayerNum + MajorityPlayerNum == PlayerNum and 1 <= wolves < citizens; a step that
// would break a limit changes nothing. The plain setters store without checks.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/SingletonComponent.h"

class GameConstants {
public:
    // Questions unlocked by one rewarded video.
    static constexpr int AdditionalQuestionCount = 1;
};

class GameSettings : public SingletonComponent<GameSettings> {
    Q_OBJECT
public:
    enum class PlayerType : int32_t { Minority = 0, Majority = 1 };

    // One seat. Accessor pairs: No()/SetNo, PlayerType()/SetPlayerType, Name()/SetName.
    // Entries are shared (shared_ptr): screens keep and change the same records.
    class PlayerInfo {
    public:
        explicit PlayerInfo(int no);
        int No() const { return no_; }
        void SetNo(int value) { no_ = value; }
        GameSettings::PlayerType PlayerType() const { return playerType_; }
        void SetPlayerType(GameSettings::PlayerType value) { playerType_ = value; }
        const QString& Name() const { return name_; }
        void SetName(const QString& value) { name_ = value; }

    private:
        int no_ = 0;
        GameSettings::PlayerType playerType_ = GameSettings::PlayerType::Minority;
        QString name_;
    };
    using PlayerList = std::vector<std::shared_ptr<PlayerInfo>>;

    static constexpr int PlayerNumMin = 3;
    static constexpr int PlayerNumMax = 30;
    static constexpr int MinorityPlayerMin = 1;
    static constexpr int CategoryMin = 0;
    static constexpr int CategoryMax = 7;
    static constexpr int TalkTimeMinuteMin = 1;
    static constexpr int TalkTimeMinuteMax = 15;

    // Seats 1..PlayerNum in order.
    PlayerList players;

    int PlayerNum() const { return playerNum_; }
    void SetPlayerNum(int value) { playerNum_ = value; }
    int MinorityPlayerNum() const { return minorityPlayerNum_; }
    void SetMinorityPlayerNum(int value) { minorityPlayerNum_ = value; }
    int MajorityPlayerNum() const { return majorityPlayerNum_; }
    void SetMajorityPlayerNum(int value) { majorityPlayerNum_ = value; }
    // Written only by PlusPlayerNum (the player count before the last added player).
    int MajorityPlayerMax() const { return majorityPlayerMax_; }
    // A ::Category value as an integer, 0 (All) to 7.
    int Category() const { return category_; }
    void SetCategory(int value) { category_ = value; }
    int TalkTimeMinute() const { return talkTimeMinute_; }
    void SetTalkTimeMinute(int value) { talkTimeMinute_ = value; }
    bool Omakase() const { return omakase_; }
    void SetOmakase(bool value) { omakase_ = value; }
    bool EnableLoveAduleCategory() const { return enableLoveAduleCategory_; }
    void SetEnableLoveAduleCategory(bool value) { enableLoveAduleCategory_ = value; }

    // Back to 3 players (default names), 1 wolf, 2 citizens, category All, 3 minutes.
    // Omakase, the opt-in and MajorityPlayerMax keep their values.
    void Initialize();
    void PlusPlayerNum();
    void MinusPlayerNum();
    void PlusMinorityPlayerNum();
    void PlusMajorityPlayerNum();
    // One draw: 1 to (PlayerNum - 1) / 2 wolves.
    void OmakaseMinrityAndMajorityPlayerNum();
    void NextCategory();
    void PrevCategory();
    void PlusTalkTime();
    void MinusTalkTime();
    // Whether each step above would change anything now (the screen dims a button whose
    // step would not); each step itself asks the same.
    bool CanPlusPlayerNum() const;
    bool CanMinusPlayerNum() const;
    bool CanPlusMinorityPlayerNum() const;
    bool CanPlusMajorityPlayerNum() const;
    bool CanPlusTalkTime() const { return talkTimeMinute_ < TalkTimeMinuteMax; }
    bool CanMinusTalkTime() const { return talkTimeMinute_ > TalkTimeMinuteMin; }
    // The automatic split if Omakase is set, then one draw per seat in seat order.
    void DevideRole();

    // Points `out` at the players list itself (not a copy); always true.
    bool GetPlayers(PlayerList*& out);
    // The first player with that seat number, or null.
    std::shared_ptr<PlayerInfo> GetPlayer(int playerNo) const;
    // "ウルフ" for Minority, "市民" for Majority.
    static QString ToStringPlayerType(PlayerType playerType);

protected:
    void awake() override;

private:
    int playerNum_ = 0;
    int minorityPlayerNum_ = 0;
    int majorityPlayerNum_ = 0;
    int majorityPlayerMax_ = 0;
    int category_ = 0;
    int talkTimeMinute_ = 0;
    bool omakase_ = false;
    bool enableLoveAduleCategory_ = false;
};
