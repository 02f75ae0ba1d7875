#pragma once
#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include "engine/Component.h"

// The result's ways out (OK, retry) wait a while before they take a press, dimmed until
// they do: a press that leaves the result cannot be undone, and the group has only just
// seen it. Held back by the settle guard, so only a player's input waits.
class LeaveWhenRead : public engine::Component {
    Q_OBJECT
public:
    static constexpr double WaitSeconds = 1.0;
    explicit LeaveWhenRead(QList<QAbstractButton*> ways) : ways(ways.begin(), ways.end()) {}
    bool IsWaiting() const { return waiting; }

protected:
    void onEnable() override;
    void update() override;

private:
    QList<QPointer<QAbstractButton>> ways;
    double readyAt = 0;
    bool waiting = false;
};
