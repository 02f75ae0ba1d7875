#pragma once
#include <QLabel>
#include <QPointer>

#include "ShowThemePresenter.h"
#include "engine/Component.h"

// Names who begins the talk when the game start sub-panel comes up: a player drawn from
// the global generator at that moment, after the roles and the question were drawn, so
// those stay what a seed gives.
class FirstSpeaker : public engine::Component {
    Q_OBJECT
public:
    FirstSpeaker(ShowThemeView* view, QLabel* name) : view(view), name(name) {}
    int FirstSpeakerNo() const { return playerNo; }

protected:
    void awake() override;

private:
    QPointer<ShowThemeView> view;
    QPointer<QLabel> name;
    int playerNo = 0;
};
