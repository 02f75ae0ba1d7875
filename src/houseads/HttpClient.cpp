#include "HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QUrl>

#include "Review.h"
#include "app/AppConfig.h"
#include "engine/Engine.h"
#include "services/Browser.h"
#include "services/Device.h"
#include "services/Services.h"
#include "services/SettingsStore.h"
#include "services/WebRequests.h"
#include "engine/Presenter.h"
#include "screens/ui/Characters.h"
#include "screens/ui/Image.h"

namespace {

// The stored display time is written with milliseconds (so "more than 30 seconds" is exact)
// and read in either form; the default carries whole seconds.
const QString kTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz");
const QString kTimeFormatSeconds = QStringLiteral("yyyy/MM/dd HH:mm:ss");

QDateTime readTime(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, kTimeFormat);
    if (!t.isValid()) t = QDateTime::fromString(text, kTimeFormatSeconds);
    return t;
}

// The stored time of the last display. One further ahead than a day (a clock set back, an
// edited file) would hold the house ad back for as long: it counts as a day ahead, and is
// kept so in the store for its next save.
QDateTime lastDisplayTime(const QString& stored, const QDateTime& now)
{
    const QDateTime last = readTime(stored);
    if (!last.isValid() || now.msecsTo(last) <= platform::kStoredTimeMaxAheadMs) return last;
    const QDateTime latest = now.addMSecs(platform::kStoredTimeMaxAheadMs);
    platform::services().settings->setString(HttpClient::HouseAd_LastDisplayOwnAdTimeKey, latest.toString(kTimeFormat));
    return latest;
}

std::optional<int> wholeNumber(const std::optional<QString>& text)
{
    if (!text) return 0; // none counts as 0
    bool ok = false;
    const int n = text->trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// At most `maxChars` characters on at most `maxLines` lines; a text cut short ends in an
// ellipsis, and is never cut inside a character (a surrogate pair, an accented letter).
QString shortened(QString text, int maxChars, int maxLines)
{
    bool cut = false;
    for (qsizetype i = 0, lines = 1; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('\n') && ++lines > maxLines) {
            text.truncate(i);
            cut = true;
            break;
        }
    if (text.size() > maxChars) {
        // The last character boundary that leaves room for the ellipsis.
        qsizetype end = 0;
        for (qsizetype at : ui::characterBoundaries(text))
            if (at <= maxChars - 1) end = at;
        text.truncate(end);
        cut = true;
    }
    if (cut) {
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        text += QChar(0x2026);
    }
    return text;
}

// The two-character sequence backslash + n becomes a line break; every space a no-break
// space, so a line that fits keeps its words together and lines break where the record
// says. (The dialog's labels still wrap a line that would not fit.) A text from the network
// keeps no other control character, nor one that would turn the text after it around.
QString dialogText(QString text, int maxChars, int maxLines)
{
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text = shortened(ui::withoutControls(std::move(text), true), maxChars, maxLines);
    text.replace(QChar(0x20), QChar(0xA0));
    return text;
}

// A text label, or a button whose caption is its label.
void setText(QWidget* target, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
        label->setAccessibleName(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        // A caption from the network is text, not a keyboard shortcut: "Tom & Jerry" keeps
        // its ampersand (doubled, the one way a button shows it) and registers no key.
        button->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
        button->setAccessibleName(text);
    }
}

// Yes opens only an absolute web address: never a file, a script or another app's scheme.
bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Values from settings and from the network go in percent-encoded, each confined to its own
// query value or path segment.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QUrl toUrl(const QString& text) { return QUrl::fromEncoded(text.toUtf8()); }

// A base address names a folder: its requests go under it, with or without the final slash.
QString asFolder(QString base)
{
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base;
}

} // namespace

// ---------------------------------------------------------------- AppInfo

std::optional<HttpClient::AppInfo> HttpClient::AppInfo::FromJson(const QByteArray& json, const QString& defaultUrl)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();

    AppInfo info;
    info.url = defaultUrl;
    bool wellFormed = true;
    auto member = [&](const char* name, auto& field) {
        const QJsonValue value = object.value(QLatin1String(name));
        if (value.isUndefined() || value.isNull()) return;
        if (!value.isString()) {
            wellFormed = false;
            return;
        }
        field = value.toString();
    };
    member("title", info.title);
    member("description", info.description);
    member("imageid", info.imageid);
    member("is_open", info.is_open);
    member("start_show_launch_count", info.start_show_launch_count);
    member("url", info.url);
    member("is_text", info.is_text);
    member("display_time", info.display_time);
    member("yes_button_text", info.yes_button_text);
    member("no_button_text", info.no_button_text);
    if (!wellFormed) return std::nullopt;
    return info;
}

// ---------------------------------------------------------------- HttpClient

void HttpClient::awake()
{
    engine::setActive(f._dialog, false);
    engine::setActive(f._touchGuardPanel, false);
}

void HttpClient::start()
{
    if (f._review && f._review->ShouldRequest()) {
        f._review->Request();
        return;
    }

    platform::services().settings->incrementCount(HouseAd_LaunchAppCountKey);

    if (f._debugRequestButton) {
        if (f.IsDebugMode) {
            engine::setActive(f._debugRequestButton, true);
            engine::onClick(f._debugRequestButton.data(), this, &HttpClient::OnDebugRequestButtonClicked);
        } else {
            engine::setActive(f._debugRequestButton, false);
        }
    }
    if (f._connectionMode != ConnectionMode::Production && f._debugRemoteText) {
        f._debugRemoteText->setText(QStringLiteral("接続先:Local"));
        engine::setActive(f._debugRemoteText, true);
    }

    engine::onClick(f._yesButton.data(), this, &HttpClient::OnYesButtonClicked);
    engine::onClick(f._noButton.data(), this, &HttpClient::OnNoButtonClicked);

    recordFetch_ = startRoutine(RequestAppInfo());
}

engine::Routine HttpClient::RequestAppInfo()
{
    fetchDeadline_ = QDeadlineTimer(std::max(0, AppConfig::get().houseAdsFetchDeadlineMs));
    std::shared_ptr<platform::WebRequest> request;
    if (auto* web = platform::services().web) {
        platform::WebLimits limits;
        limits.maxBytes = AppInfoMaxBytes;
        limits.deadline = fetchDeadline_;
        limits.redirectsWithin = toUrl(BaseUrl());
        request = web->getText(toUrl(GetAppInfoUrl()), limits);
    }
    if (request) co_await platform::untilDone(request);
    if (!OnReceiveAppInfo(request.get())) co_return;
    // Over any other screen the house ad would cover a player's word or the running talk:
    // a record that comes after the players have moved on is dropped for this launch.
    if (!IsTitleShown()) co_return;
    if (!ShouldDisplayOwnAd()) co_return;
    // The dialog needs both texts: a record without them is not shown (and, being asked
    // for no picture, does not count as a display).
    if (!_appInfo->title || !_appInfo->description) co_return;
    pictureFetch_ = startRoutine(RequestAppTexture());
    co_await engine::finished(pictureFetch_);
}

bool HttpClient::OnReceiveAppInfo(const platform::WebRequest* request)
{
    if (!request || !request->succeeded() || fetchDeadline_.hasExpired()) {
        engine::setActive(f._dialog, false);
        return false;
    }
    std::optional<AppInfo> info = AppInfo::FromJson(request->data(), AppConfig::get().makerSiteUrl);
    if (!info) return false;
    _appInfo = std::move(info);
    return true;
}

bool HttpClient::ShouldDisplayOwnAd() const
{
    if (f.IsDebugMode) return true;
    const std::optional<int> isOpen = wholeNumber(_appInfo->is_open);
    if (!isOpen || *isOpen == 0) return false;
    const std::optional<int> firstLaunch = wholeNumber(_appInfo->start_show_launch_count);
    if (!firstLaunch) return false;
    if (platform::services().settings->getCount(HouseAd_LaunchAppCountKey) < *firstLaunch) return false;
    return IsElapsedLastLaunchFromDisplayOwnAdTime();
}

bool HttpClient::IsElapsedLastLaunchFromDisplayOwnAdTime() const
{
    auto* settings = platform::services().settings;
    const QString stored = settings->hasKey(HouseAd_LastDisplayOwnAdTimeKey)
        ? settings->getString(HouseAd_LastDisplayOwnAdTimeKey)
        : DefaultLastDisplayTime;
    const QDateTime now = engine::Engine::instance().clock().localNow();
    const QDateTime last = lastDisplayTime(stored, now);
    if (!last.isValid()) return false;
    bool ok = false;
    const double waitMinutes = _appInfo->display_time.trimmed().toDouble(&ok);
    if (!ok) return false;
    const double minutes = double(last.msecsTo(now)) / 60000.0;
    return minutes > waitMinutes;
}

QString HttpClient::BaseUrl() const
{
    const AppConfig& config = AppConfig::get();
    return asFolder(f._connectionMode == ConnectionMode::Local ? config.houseAdsLocalBase : config.houseAdsProductionBase);
}

bool HttpClient::IsTitleShown() const { return !f._titlePanel || engine::isActiveInHierarchy(f._titlePanel); }

QSize HttpClient::PictureBox() const
{
    if (!f._image) return {};
    // The largest the layout lets the picture be shown, in the screen's pixels.
    QSize shown = f._image->maximumSize();
    if (shown.width() >= QWIDGETSIZE_MAX || shown.height() >= QWIDGETSIZE_MAX)
        shown = f._image->size().expandedTo(f._image->sizeHint());
    return (QSizeF(shown) * f._image->devicePixelRatioF()).toSize();
}

QString HttpClient::GetAppInfoUrl() const
{
    return BaseUrl() + QStringLiteral("appinfo?bundle_identifier=%1&os=%2&lang=%3")
                           .arg(encoded(f.BundleIdentifier), encoded(GetOs()), encoded(GetLanguage()));
}

QString HttpClient::GetAppTextureUrl() const
{
    const QString id = _appInfo && _appInfo->imageid ? *_appInfo->imageid : QString();
    // "." and ".." would climb out of "appimage/" instead of naming a picture in it.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..")) return {};
    return BaseUrl() + QStringLiteral("appimage/") + encoded(id);
}

QString HttpClient::GetOs() const
{
    if (f.IsDebugMode && !f._debugOS.isEmpty()) return f._debugOS;
    auto* device = platform::services().device;
    switch (device ? device->runtimePlatform() : platform::RuntimePlatform::Other) {
    case platform::RuntimePlatform::Android: return QStringLiteral("Android");
    case platform::RuntimePlatform::IOS: return QStringLiteral("iOS");
    case platform::RuntimePlatform::Other: break;
    }
    return QStringLiteral("Unknown");
}

QString HttpClient::GetLanguage() const
{
    auto* device = platform::services().device;
    return device ? device->systemLanguage() : QStringLiteral("Unknown");
}

engine::Routine HttpClient::RequestAppTexture()
{
    const QString url = GetAppTextureUrl();
    std::shared_ptr<platform::WebRequest> request;
    if (auto* web = platform::services().web; web && !url.isEmpty()) {
        platform::WebLimits limits;
        limits.maxBytes = PictureMaxBytes;
        limits.deadline = fetchDeadline_;
        limits.redirectsWithin = toUrl(BaseUrl());
        limits.pictureBox = PictureBox();
        request = web->getImage(toUrl(url), limits);
    }
    if (request) co_await platform::untilDone(request);
    OnReceiveAppTexture(request.get(), url);
}

void HttpClient::OnReceiveAppTexture(const platform::WebRequest* request, const QString& url)
{
    Q_UNUSED(url);
    // A picture that does not decode fails like a missing one: no dialog without its picture.
    if (!request || !request->succeeded() || request->image().isNull() || fetchDeadline_.hasExpired()) {
        engine::setActive(f._dialog, false);
        return;
    }
    if (!IsTitleShown()) return;
    ShowOwnAdDialog(request->image());
}

void HttpClient::ShowOwnAdDialog(const QImage& texture)
{
    engine::setActive(f._touchGuardPanel, true);
    if (f._image) f._image->setPicture(QPixmap::fromImage(texture));
    if (f._titleText) setText(f._titleText, dialogText(_appInfo->title.value_or(QString()), TitleMaxChars, TitleMaxLines));
    if (f._descriptionText)
        setText(f._descriptionText, dialogText(_appInfo->description.value_or(QString()), DescriptionMaxChars, DescriptionMaxLines));
    // A caption that is empty once cleaned would leave a blank button: Yes keeps its
    // default, and No says what it does.
    auto caption = [](const QString& text, const QString& fallback) {
        const QString shown = shortened(ui::withoutControls(text).trimmed(), ButtonTextMaxChars, 1);
        return shown.isEmpty() ? fallback : shown;
    };
    setText(f._yesButtonText, caption(_appInfo->yes_button_text, AppInfo().yes_button_text));
    setText(f._noButtonText, caption(_appInfo->no_button_text, NoButtonFallbackText));
    engine::setActive(f._dialog, true);

    auto* settings = platform::services().settings;
    settings->setString(HouseAd_LastDisplayOwnAdTimeKey, engine::Engine::instance().clock().localNow().toString(kTimeFormat));
    settings->save();
}

void HttpClient::OnYesButtonClicked()
{
    if (_appInfo && isWebAddress(_appInfo->url))
        if (auto* browser = platform::services().browser) browser->openUrl(_appInfo->url);
    CloseHouseAd();
}

void HttpClient::OnNoButtonClicked() { CloseHouseAd(); }

void HttpClient::CloseHouseAd()
{
    // The picture is not needed again on this launch: its memory goes with the dialog.
    if (f._image) f._image->setPicture(QPixmap());
    engine::setActive(object(), false);
}

void HttpClient::OnDebugRequestButtonClicked()
{
    // Start from a closed house ad, so each press shows the dialog anew once both downloads
    // have succeeded (and an earlier request still under way does not show it as well).
    recordFetch_.stop();
    pictureFetch_.stop();
    engine::setActive(f._touchGuardPanel, false);
    engine::setActive(f._dialog, false);
    engine::setActive(object(), true);
    recordFetch_ = startRoutine(RequestAppInfo());
}
