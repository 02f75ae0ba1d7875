#pragma once
// The share hook: SharePicture saves a picture of the screen to imagePath and, a second
// later, ends. Handing the picture, text and URL to a share sheet is left to a phone build.
#include <QString>

#include "engine/SingletonComponent.h"

class SocialConnectorHelper : public SingletonComponent<SocialConnectorHelper> {
    Q_OBJECT
public:
    // The text and address a share would carry; set with the layout.
    QString text;
    QString URL;

    // The app's persistent data folder followed by "/image.png".
    QString imagePath() const;

    // Starts the share routine and returns at once; each call runs a routine of its own.
    engine::RoutineRef SharePicture();

private:
    engine::Routine Share();
};
