#include "GameSettings.h"

#include <algorithm>

#include "engine/Random.h"

GameSettings::PlayerInfo::PlayerInfo(int no)
    : no_(no), name_(QStringLiteral("プレイヤー") + QString::number(no))
{
}

void GameSettings::awake() { Initialize(); }

void GameSettings::Initialize()
{
    playerNum_ = PlayerNumMin;
    minorityPlayerNum_ = MinorityPlayerMin;
    majorityPlayerNum_ = 2;
    category_ = CategoryMin;
    talkTimeMinute_ = 3;
    players.clear();
    for (int no = 1; no <= playerNum_; ++no) players.push_back(std::make_shared<PlayerInfo>(no));
}

bool GameSettings::CanPlusPlayerNum() const { return playerNum_ + 1 <= PlayerNumMax; }

bool GameSettings::CanMinusPlayerNum() const
{
    // Taking a citizen must leave more citizens than wolves; else a wolf goes, but never the
    // last one.
    return playerNum_ - 1 >= PlayerNumMin && (majorityPlayerNum_ - 1 > minorityPlayerNum_ || minorityPlayerNum_ >= 2);
}

bool GameSettings::CanPlusMinorityPlayerNum() const { return minorityPlayerNum_ + 1 < majorityPlayerNum_ - 1; }

bool GameSettings::CanPlusMajorityPlayerNum() const { return majorityPlayerNum_ < majorityPlayerMax_ && minorityPlayerNum_ >= 2; }

void GameSettings::PlusPlayerNum()
{
    if (!CanPlusPlayerNum()) return;
    majorityPlayerMax_ = playerNum_;
    ++playerNum_;
    ++majorityPlayerNum_; // a new player always counts as a citizen
    if (int(players.size()) < playerNum_) players.push_back(std::make_shared<PlayerInfo>(playerNum_));
}

void GameSettings::MinusPlayerNum()
{
    if (!CanMinusPlayerNum()) return;
    if (majorityPlayerNum_ - 1 > minorityPlayerNum_)
        --majorityPlayerNum_;
    else
        --minorityPlayerNum_; // taking a citizen would leave the wolves no fewer than the citizens
    --playerNum_;
    if (!players.empty()) players.pop_back();
}

void GameSettings::PlusMinorityPlayerNum()
{
    if (!CanPlusMinorityPlayerNum()) return;
    ++minorityPlayerNum_;
    --majorityPlayerNum_;
}

void GameSettings::PlusMajorityPlayerNum()
{
    if (!CanPlusMajorityPlayerNum()) return;
    --minorityPlayerNum_;
    ++majorityPlayerNum_;
}

void GameSettings::OmakaseMinrityAndMajorityPlayerNum()
{
    minorityPlayerNum_ = engine::Random::range(1, (playerNum_ - 1) / 2 + 1);
    majorityPlayerNum_ = playerNum_ - minorityPlayerNum_;
}

void GameSettings::NextCategory() { category_ = category_ + 1 > CategoryMax ? CategoryMin : category_ + 1; }

void GameSettings::PrevCategory() { category_ = category_ - 1 < CategoryMin ? CategoryMax : category_ - 1; }

void GameSettings::PlusTalkTime() { talkTimeMinute_ = std::min(talkTimeMinute_ + 1, TalkTimeMinuteMax); }

void GameSettings::MinusTalkTime() { talkTimeMinute_ = std::max(talkTimeMinute_ - 1, TalkTimeMinuteMin); }

void GameSettings::DevideRole()
{
    if (omakase_) OmakaseMinrityAndMajorityPlayerNum();
    int wolvesLeft = minorityPlayerNum_;
    int seatsLeft = int(players.size());
    for (const auto& player : players) {
        // Each seat is a wolf with the share of wolves among the seats still open, so every
        // set of seats is equally likely to hold the wolves and no seat is more suspect
        // than another. One draw per seat, so the draws that follow stay where they were.
        const bool wolf = engine::Random::range(0, seatsLeft) < wolvesLeft;
        player->SetPlayerType(wolf ? PlayerType::Minority : PlayerType::Majority);
        if (wolf) --wolvesLeft;
        --seatsLeft;
    }
}

bool GameSettings::GetPlayers(PlayerList*& out)
{
    out = &players;
    return true;
}

std::shared_ptr<GameSettings::PlayerInfo> GameSettings::GetPlayer(int playerNo) const
{
    for (const auto& player : players)
        if (player && player->No() == playerNo) return player;
    return nullptr;
}

QString GameSettings::ToStringPlayerType(PlayerType playerType)
{
    return playerType == PlayerType::Minority ? QStringLiteral("ウルフ") : QStringLiteral("市民");
}
