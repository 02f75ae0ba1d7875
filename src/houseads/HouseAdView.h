#pragma once
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include "HttpClient.h"
#include "engine/View.h"

// Names the house ad's controls for tools (the test driver reaches "HouseAd.YesButton"); it
// sits on the touch guard, the object that is shown exactly while the house ad is up.
class HouseAdView : public engine::View {
    Q_OBJECT
public:
    explicit HouseAdView(const HttpClient* client) : client(client) {}
    QList<QPair<QString, QObject*>> controls() const override;

private:
    QPointer<const HttpClient> client;
};
