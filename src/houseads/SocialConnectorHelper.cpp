#include "SocialConnectorHelper.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "services/Services.h"

QString SocialConnectorHelper::imagePath() const { return platform::services().dataDir + QStringLiteral("/image.png"); }

engine::RoutineRef SocialConnectorHelper::SharePicture() { return startRoutine(Share()); }

engine::Routine SocialConnectorHelper::Share()
{
    // The screen as the players see it, overlay included, for a share sheet to attach.
    engine::Engine& e = engine::Engine::instance();
    if (QWidget* screen = e.screen()) {
        QPixmap picture = screen->grab();
        {
            QPainter painter(&picture);
            e.paintOverlay(painter, screen->size());
        }
        picture.save(imagePath(), "PNG");
    }
    co_await engine::seconds(1.0);
}
