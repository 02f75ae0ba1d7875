#pragma once
// A button that opens the maker's privacy-policy page in the system browser, once per press.
#include <QAbstractButton>
#include <QPointer>
#include <QString>

#include "engine/Component.h"

class PrivacyPolicyButton : public engine::Component {
    Q_OBJECT
public:
    PrivacyPolicyButton(QAbstractButton* button, QString url) : privacyPolicyButton(button), privacyPolicyURL(std::move(url)) {}

    void OnPrivacyPolicyButton();

protected:
    void awake() override;

private:
    QPointer<QAbstractButton> privacyPolicyButton;
    QString privacyPolicyURL;
};
