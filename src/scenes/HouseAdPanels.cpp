// The game scene's house-ad part: the house ad (its touch guard and dialog) with the client
// that fills it, the review dialog with Review, the share hook, and the privacy-policy link
// on the title. Review and HttpClient sit on objects of the game scene, which is loaded
// once per launch, so each counts one launch.
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

#include "GameSceneLayout.h"
#include "app/AppConfig.h"
#include "engine/Engine.h"
#include "houseads/AndroidReviewDialogPresenter.h"
#include "houseads/HouseAdView.h"
#include "houseads/HttpClient.h"
#include "houseads/PrivacyPolicyButton.h"
#include "houseads/Review.h"
#include "houseads/SocialConnectorHelper.h"
#include "scenes/Dialogs.h"
#include "screens/ui/FillLayout.h"
#include "screens/ui/ModalLayer.h"
#include "screens/ui/Style.h"
#include "screens/ui/Button.h"
#include "screens/ui/Image.h"
#include "screens/ui/WrapLabel.h"

namespace {

// The house ad's picture: as wide as the card, 16:9, so a picture made for the service
// shows whole at any window width.
class WidePicture : public ui::Image {
public:
    explicit WidePicture(QWidget* parent) : ui::Image(parent)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {384, 216}; }
};


using ui::button;
using ui::label;

// The house-ad object covers the whole scene so that its touch guard can, but while the guard
// is down it must let every click through to the screens below.
class PassClicksWhileGuardDown : public QObject {
public:
    PassClicksWhileGuardDown(QWidget* host, QWidget* guard) : QObject(host), host(host)
    {
        guard->installEventFilter(this);
        follow(false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The guard's own show and hide (not its window's), which is what activating it does.
        if (event->type() == QEvent::ShowToParent) follow(true);
        if (event->type() == QEvent::HideToParent) follow(false);
        return false;
    }

private:
    void follow(bool guardUp)
    {
        host->setAttribute(Qt::WA_TransparentForMouseEvents, !guardUp);
        if (guardUp) host->raise();
    }
    QWidget* host;
};

QLabel* centred(QLabel* l)
{
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The house ad's texts come from the service, in any language: they wrap rather than run
// past the card's edges.
QLabel* recordText(QWidget* parent, const char* role)
{
    auto* l = new ui::WrapLabel(parent);
    l->setProperty("role", QString::fromLatin1(role));
    return centred(l);
}

AndroidReviewDialogPresenter* buildReviewDialog(GameSceneRefs& refs)
{
    ui::ModalParts parts = ui::modal(refs.root, QStringLiteral("ReviewDialog"));
    const QString heading = QStringLiteral("いつも遊んでいただき\nありがとうございます！");
    parts.body->insertWidget(0, centred(label(parts.card, heading, "dialogCaption")));
    parts.body->insertWidget(1, centred(label(parts.card,
                                              QStringLiteral("よろしければ、ストアでのレビューや\nご意見・ご要望をお聞かせください。\n"
                                                             "これからの改善に役立てます。"),
                                              "caption")));
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    ui::Button* review = button(parts.card, QStringLiteral("ストアでレビューする"), "primary");
    ui::Button* request = button(parts.card, QStringLiteral("ご意見・ご要望を送る"), "onCard");
    ui::Button* notReview = button(parts.card, QStringLiteral("レビューしない"), "onCard");
    review->setObjectName(QStringLiteral("ReviewButton"));
    request->setObjectName(QStringLiteral("RequestButton"));
    notReview->setObjectName(QStringLiteral("NotReviewButton"));
    for (ui::Button* b : {review, request, notReview}) column->addWidget(b);
    parts.buttons->addLayout(column, 1);
    // No cancel key: every answer ends the request for good, so it takes a deliberate press.
    parts.layer->setDefaultButton(review);
    parts.layer->setAccessibleName(heading);
    refs.reviewDialog = parts.layer;

    engine::addComponent<AndroidReviewDialogView>(parts.layer);
    return engine::addComponent<AndroidReviewDialogPresenter>(parts.layer, AppConfig::get().feedbackFormUrl);
}

// The house-ad object "HouseAdClient" with the client; under it the touch guard "HouseAd"
// (dims and takes every touch) holding the dialog card.
void buildHouseAd(GameSceneRefs& refs, Review* review)
{
    const AppConfig& config = AppConfig::get();
    auto* houseAd = new QWidget(refs.root);
    houseAd->setObjectName(QStringLiteral("HouseAdClient"));
    ui::fill(refs.root, houseAd);
    refs.houseAd = houseAd;

    ui::ModalParts parts = ui::modal(houseAd, QStringLiteral("HouseAd"));
    new PassClicksWhileGuardDown(houseAd, parts.layer);

    HttpClient::Fields f;
    f._touchGuardPanel = parts.layer;
    f._dialog = parts.card;

    auto* picture = new WidePicture(parts.card);
    picture->setObjectName(QStringLiteral("Image"));
    // No wider than the card lets it be, which is as large as the client keeps the picture.
    const QMargins margins = parts.body->contentsMargins();
    const int widest = parts.card->maximumWidth() - margins.left() - margins.right();
    picture->setMaximumSize(widest, picture->heightForWidth(widest));
    f._image = picture;
    f._titleText = recordText(parts.card, "dialogCaption");
    f._titleText->setObjectName(QStringLiteral("TitleText"));
    f._descriptionText = recordText(parts.card, "caption");
    f._descriptionText->setObjectName(QStringLiteral("DescriptionText"));
    parts.body->insertWidget(0, picture);
    parts.body->insertWidget(1, f._titleText);
    parts.body->insertWidget(2, f._descriptionText);

    ui::Button* no = button(parts.card, QStringLiteral("No"), "onCard");
    ui::Button* yes = button(parts.card, QStringLiteral("Yes"), "primary");
    no->setObjectName(QStringLiteral("NoButton"));
    yes->setObjectName(QStringLiteral("YesButton"));
    parts.buttons->addWidget(no, 1);
    parts.buttons->addWidget(yes, 1);
    f._yesButton = yes;
    f._noButton = no;
    f._yesButtonText = yes; // a button's caption is its text label
    f._noButtonText = no;
    // Their captions come from the record: up to 16 characters, which at the class's size
    // would not fit half a card.
    yes->setCaptionFitted(11);
    no->setCaptionFitted(11);
    // Closing is the safe answer: it has the focus and Escape means it.
    parts.layer->setDefaultButton(no);
    parts.layer->setCancelButton(no);

    QLabel* remote = centred(label(parts.card, QString(), "caption"));
    remote->setObjectName(QStringLiteral("DebugRemoteText"));
    remote->setFont(ui::font(14));
    parts.body->addWidget(remote);
    engine::setActive(remote, false);
    f._debugRemoteText = remote;

    // Re-running the request must stay possible after the house ad has closed, so the button
    // lives outside the house-ad object (on the title). It exists only in debug mode.
    if (config.houseAdsDebugMode) {
        QWidget* on = refs.title ? refs.title : refs.root;
        ui::Button* again = button(on, QStringLiteral("広告を再取得"), "quiet");
        again->setObjectName(QStringLiteral("DebugRequestButton"));
        again->adjustSize();
        again->move(8, 8);
        again->raise();
        f._debugRequestButton = again;
    }

    f.BundleIdentifier = config.bundleIdentifier;
    f.IsDebugMode = config.houseAdsDebugMode;
    f._debugOS = config.houseAdsDebugOs;
    f._review = review;
    f._connectionMode = config.houseAdsUseProduction ? HttpClient::ConnectionMode::Production : HttpClient::ConnectionMode::Local;
    f._titlePanel = refs.title;

    auto* client = engine::addComponent<HttpClient>(houseAd, std::move(f));
    engine::addComponent<HouseAdView>(parts.layer, client);
}

} // namespace

void buildHouseAdPanels(GameSceneRefs& refs)
{
    const AppConfig& config = AppConfig::get();

    // The review dialog is the app's own, so the desktop shows it too.
    AndroidReviewDialogPresenter* reviewDialog = buildReviewDialog(refs);
    QObject* reviewObject = engine::createObject(QStringLiteral("Review"), refs.root);
    auto* review = engine::addComponent<Review>(reviewObject, config.iosStoreUrl, config.androidStoreUrl, config.reviewLaunchCount,
                                                reviewDialog);

    buildHouseAd(refs, review);

    QObject* share = engine::createObject(QStringLiteral("SocialConnectorHelper"), refs.root);
    auto* helper = engine::addComponent<SocialConnectorHelper>(share);
    helper->text = QStringLiteral("みんなで遊ぶ ことばの人狼ゲーム「Oddword」");
    helper->URL = config.makerSiteUrl;

    if (auto* privacy = qobject_cast<QAbstractButton*>(refs.privacyPolicyButton))
        engine::addComponent<PrivacyPolicyButton>(privacy, privacy, config.privacyPolicyUrl);
}
