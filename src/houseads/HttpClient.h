#pragma once
// The house ad: a dialog that advertises another app of the maker, with a picture, a title,
// a description and two buttons. What to advertise, and whether to, comes from the maker's
// house-ad service: an app-info record, then a picture. The client decides from the record
// and two stored values whether the dialog shows on this launch. On a launch on which the
// review request takes its turn, the house ad stands aside.
//
// The component sits on the house-ad object; the touch guard and the dialog lie under it, so
// deactivating that object closes the whole house ad. It starts once per launch.
#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <optional>

#include "engine/Component.h"

namespace platform {
class WebRequest;
}
namespace ui {
class Image;
}
class Review;

class HttpClient : public engine::Component {
    Q_OBJECT
public:
    // Every value other than Local selects the production service.
    enum class ConnectionMode : qint32 { Local = 0, Production = 1 };

    // The app-info record: one JSON object of string members (numbers carried as text).
    // A member the service leaves out keeps its default; "none" is an absent optional.
    struct AppInfo {
        std::optional<QString> title;       // may hold backslash + n for a line break
        std::optional<QString> description; // the same
        std::optional<QString> imageid;     // the picture, one segment after "appimage/"
        std::optional<QString> is_open;     // whole number; 0 (and none) switches the ad off
        std::optional<QString> start_show_launch_count; // whole number; none counts as 0
        QString url;                        // opened by Yes; the maker's site by default
        std::optional<QString> is_text;     // not acted on
        QString display_time = QStringLiteral("5"); // minutes between two displays
        QString yes_button_text = QStringLiteral("Yes");
        QString no_button_text = QStringLiteral("No");

        // Nothing when `json` is not one object whose record members are strings (null
        // members count as left out; members of other names are ignored).
        static std::optional<AppInfo> FromJson(const QByteArray& json, const QString& defaultUrl);
    };

    // References and settings of the layout, in field order. The caption "labels" of the two
    // buttons may be the buttons themselves (their own caption) or labels on them.
    struct Fields {
        QPointer<QWidget> _touchGuardPanel;
        QPointer<QWidget> _dialog;
        QPointer<QWidget> _textOnlyDialog; // held, not used: the dialog with picture is always used
        QPointer<QLabel> _titleText;
        QPointer<QLabel> _descriptionText;
        QPointer<ui::Image> _image;
        QString BundleIdentifier;
        QPointer<QAbstractButton> _yesButton;
        QPointer<QAbstractButton> _noButton;
        QPointer<QWidget> _yesButtonText;
        QPointer<QWidget> _noButtonText;
        bool IsDebugMode = false;
        QPointer<QAbstractButton> _debugRequestButton; // optional
        QPointer<QLabel> _debugRemoteText;             // optional
        QString _debugOS;
        QPointer<Review> _review; // required
        ConnectionMode _connectionMode = ConnectionMode::Local;
        // The title screen: the house ad opens only over it (none: over anything).
        QPointer<QWidget> _titlePanel;
    };

    explicit HttpClient(Fields fields) : f(std::move(fields)) {}

    static inline const QString HouseAd_LaunchAppCountKey = QStringLiteral("HouseAd_LaunchAppKey");
    static inline const QString HouseAd_LastDisplayOwnAdTimeKey = QStringLiteral("HouseAd_BeforeDisplayTimerKey");
    // The last display time when none is stored: long past.
    static inline const QString DefaultLastDisplayTime = QStringLiteral("1999/01/01 12:34:56");

    // What the service may send: a record is a few hundred bytes, a picture for the dialog
    // well under a megabyte. Larger answers are cut off unread.
    static constexpr qint64 AppInfoMaxBytes = 16 * 1024;
    static constexpr qint64 PictureMaxBytes = 4 * 1024 * 1024;
    // The longest texts the dialog shows (characters, lines); longer ones end in "…".
    static constexpr int TitleMaxChars = 60, TitleMaxLines = 3;
    static constexpr int DescriptionMaxChars = 240, DescriptionMaxLines = 8;
    static constexpr int ButtonTextMaxChars = 16;
    // The No button's caption when the record's is empty.
    static inline const QString NoButtonFallbackText = QStringLiteral("閉じる");

    const Fields& fields() const { return f; }
    // The record last received; none before the first response.
    const std::optional<AppInfo>& appInfo() const { return _appInfo; }

protected:
    void awake() override;
    void start() override;

private:
    engine::Routine RequestAppInfo();
    bool OnReceiveAppInfo(const platform::WebRequest* request);
    bool ShouldDisplayOwnAd() const;
    bool IsElapsedLastLaunchFromDisplayOwnAdTime() const;
    QString GetAppInfoUrl() const;
    QString GetAppTextureUrl() const;
    QString GetOs() const;
    QString GetLanguage() const;
    QString BaseUrl() const;
    bool IsTitleShown() const;
    QSize PictureBox() const;
    engine::Routine RequestAppTexture();
    void OnReceiveAppTexture(const platform::WebRequest* request, const QString& url);
    void ShowOwnAdDialog(const QImage& texture);

    void OnYesButtonClicked();
    void OnNoButtonClicked();
    void CloseHouseAd();
    void OnDebugRequestButtonClicked();

    Fields f;
    std::optional<AppInfo> _appInfo;
    // The whole fetch, record and picture, ends by this.
    QDeadlineTimer fetchDeadline_;
    engine::RoutineRef recordFetch_;  // the app-info record's request
    engine::RoutineRef pictureFetch_; // the picture's request, within the record's
};
