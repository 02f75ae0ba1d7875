/*
 * Lists the house ad's controls by name, reading them from the client's fields at each call
 * instead of looking them up through accessors.
 */
#include "HouseAdView.h"

#include "screens/ui/Image.h"

QList<QPair<QString, QObject*>> HouseAdView::controls() const
{
    // The client is not owned: once it is deleted, the list is empty.
    if (!client) return {};
    const HttpClient::Fields& f = client->fields();
    // A null field keeps its entry, so a name can come with a null control.
    return {{QStringLiteral("TouchGuardPanel"), f._touchGuardPanel.data()},
            {QStringLiteral("Dialog"), f._dialog.data()},
            {QStringLiteral("TitleText"), f._titleText.data()},
            {QStringLiteral("DescriptionText"), f._descriptionText.data()},
            {QStringLiteral("Image"), f._image.data()},
            {QStringLiteral("YesButton"), f._yesButton.data()},
            {QStringLiteral("NoButton"), f._noButton.data()},
            {QStringLiteral("YesButtonText"), f._yesButtonText.data()},
            {QStringLiteral("NoButtonText"), f._noButtonText.data()},
            {QStringLiteral("DebugRequestButton"), f._debugRequestButton.data()},
            {QStringLiteral("DebugRemoteText"), f._debugRemoteText.data()}};
}
