// The shared widgets: the yes/no dialog's handler lists, the open/close scaling and the
// fade, the self-hiding menu panel, and the controls' keyboard and fitting behaviour.
#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "TestRun.h"
#include "screens/Animations.h"
#include "screens/Dialog.h"
#include "screens/MenuDialog.h"
#include "screens/ui/Accessibility.h"
#include "screens/ui/Backdrops.h"
#include "screens/ui/Button.h"
#include "screens/ui/Style.h"
#include "screens/ui/AdaptiveRow.h"
#include "screens/ui/Dial.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Image.h"
#include "screens/ui/ModalLayer.h"
#include "screens/ui/Text.h"
#include "screens/ui/Toggle.h"
#include "screens/ui/WrapLabel.h"

namespace {

class WidgetsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Engine::registerScene("Widgets", [](QWidget*) {});
        e().loadSceneNow("Widgets");
    }
    QWidget* root() { return e().sceneRoot(); }
};

} // namespace

TEST_F(WidgetsTest, DialogRunsItsHandlersInOrderOncePerPress)
{
    auto* panel = new QWidget(root());
    auto* caption = new QLabel(panel);
    auto* yes = new QPushButton(panel);
    auto* no = new QPushButton(panel);
    auto* dialog = engine::addComponent<Dialog>(panel, caption, yes, no);
    QStringList ran;
    yes->click(); // nobody listens: nothing happens
    no->click();
    dialog->YesButtonClickEvent.Add([&] { ran << "yes1"; });
    dialog->YesButtonClickEvent.Add([&] { ran << "yes2"; });
    const auto id = dialog->NoButtonClickEvent.Add([&] { ran << "no"; });
    yes->click();
    no->click();
    EXPECT_EQ(ran, QStringList({"yes1", "yes2", "no"}));
    dialog->NoButtonClickEvent.Remove(id);
    no->click();
    EXPECT_EQ(ran.size(), 3);
    EXPECT_TRUE(engine::isActiveSelf(panel)); // the dialog never hides itself
    dialog->SetCaption("本当に？");
    EXPECT_EQ(caption->text(), "本当に？");
}

TEST_F(WidgetsTest, AppearAnimationStartsClosedAndReportsCompletion)
{
    auto* card = new ui::Image(root());
    auto* appear = engine::addComponent<AppearAnimation>(card);
    EXPECT_TRUE(appear->IsComplete());
    frames(1);
    EXPECT_FLOAT_EQ(card->scale(), 0.0f); // invisible after its first frame
    frames(30);
    EXPECT_FLOAT_EQ(card->scale(), 0.0f);
    appear->SetValue(0.5f);
    EXPECT_FLOAT_EQ(card->scale(), 0.5f);

    appear->Close(); // alone, it changes nothing of the flag
    EXPECT_TRUE(appear->IsComplete());
    appear->OnComplete();
    appear->SetValue(0.0f);
    frames(90);

    appear->Open();
    EXPECT_FALSE(appear->IsComplete());
    frames(59); // the open step comes one second later
    EXPECT_FLOAT_EQ(card->scale(), 0.0f);
    frames(2 + int(AppearAnimation::OpenSeconds * 60));
    EXPECT_FLOAT_EQ(card->scale(), 1.0f);
    EXPECT_TRUE(appear->IsComplete());
}

TEST_F(WidgetsTest, TwoOpensWithinASecondScheduleTwoOpenSteps)
{
    auto* card = new ui::Image(root());
    auto* appear = engine::addComponent<AppearAnimation>(card);
    frames(1);
    appear->Open();
    frames(30);
    appear->Open();
    frames(31 + int(AppearAnimation::OpenSeconds * 60) + 1); // the first step has run
    EXPECT_FLOAT_EQ(card->scale(), 1.0f);
    appear->SetValue(0.0f);
    frames(30); // the second step opens it again
    EXPECT_FLOAT_EQ(card->scale(), 1.0f);
}

TEST_F(WidgetsTest, FadeTintsTheImageBlack)
{
    auto* layer = new ui::Image(root());
    auto* fade = engine::addComponent<FadeAnimation>(layer);
    fade->SetValue(0.5f);
    EXPECT_EQ(layer->color().rgb(), QColor(Qt::black).rgb());
    EXPECT_NEAR(layer->color().alphaF(), 0.5, 0.01);
    fade->FadeIn();
    frames(int(FadeAnimation::FadeSeconds * 60) + 2);
    EXPECT_NEAR(fade->Value(), FadeAnimation::DimAlpha, 0.01);
    fade->FadeOut();
    frames(int(FadeAnimation::FadeSeconds * 60) + 2);
    EXPECT_NEAR(fade->Value(), 0.0, 0.01);
}

TEST_F(WidgetsTest, MenuDialogHidesOnItsFirstFrameOnly)
{
    auto* menu = new QWidget(root());
    engine::addComponent<MenuDialog>(menu);
    EXPECT_TRUE(engine::isActiveSelf(menu));
    frames(1);
    EXPECT_FALSE(engine::isActiveSelf(menu));
    engine::setActive(menu, true);
    frames(3);
    EXPECT_TRUE(engine::isActiveSelf(menu));
}

TEST_F(WidgetsTest, ButtonsPressOnEnterAndTogglesFlipOnSpaceOrEnter)
{
    auto* b = ui::button(root(), "はじめる");
    int clicks = 0;
    QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &enter);
    EXPECT_EQ(clicks, 1); // at once, as a tap
    EXPECT_EQ(b->accessibleName(), "はじめる");
    EXPECT_GE(b->minimumHeight(), 48);

    auto* t = ui::toggle(root(), "おまかせ");
    QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QCoreApplication::sendEvent(t, &enter2);
    EXPECT_TRUE(t->isChecked());
    EXPECT_EQ(t->accessibleName(), "おまかせ");
}

// What a screen reader is told: a label's text only while it is shown (the word put away is
// not read out), a button's action only where a player could press it (not on a hidden
// screen, not under an open dialog), a dialog as a dialog and the dial's time in words.
TEST(AccessibilityTest, ScreenReadersMeetWhatIsOnTheScreen)
{
    ui::installAccessibility();
    QWidget window;
    window.resize(360, 640);
    auto* word = new QLabel(QStringLiteral("うどん"), &window);
    auto* b = ui::button(&window, QStringLiteral("見る"));
    int clicks = 0;
    QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
    auto* dial = new ui::Dial(&window);
    dial->setContent(new QLabel(QStringLiteral("2:30")));
    window.show();
    const auto a11y = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };
    const auto press = [&](QWidget* w) { a11y(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };

    EXPECT_EQ(a11y(word)->text(QAccessible::Name), "うどん");
    word->hide();
    EXPECT_EQ(a11y(word)->text(QAccessible::Name), "") << "put away";

    EXPECT_EQ(a11y(b)->role(), QAccessible::Button);
    EXPECT_EQ(a11y(b)->text(QAccessible::Name), "見る");
    press(b);
    EXPECT_EQ(clicks, 1);
    b->hide();
    press(b);
    EXPECT_EQ(clicks, 1) << "a hidden button";
    b->show();
    auto* layer = new ui::ModalLayer(&window);
    layer->setGeometry(window.rect());
    layer->show();
    EXPECT_EQ(a11y(layer)->role(), QAccessible::Dialog);
    press(b);
    EXPECT_EQ(clicks, 1) << "under an open dialog";
    auto* yes = ui::button(layer, QStringLiteral("はい"));
    yes->show();
    int yeses = 0;
    QObject::connect(yes, &QAbstractButton::clicked, [&] { ++yeses; });
    press(yes);
    EXPECT_EQ(yeses, 1) << "the dialog's own button";
    delete layer;
    press(b);
    EXPECT_EQ(clicks, 2);

    auto* t = ui::toggle(&window, QStringLiteral("おまかせ"));
    t->show();
    EXPECT_EQ(a11y(t)->role(), QAccessible::CheckBox);
    a11y(t)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(t->isChecked());
    EXPECT_TRUE(a11y(t)->state().checked);

    EXPECT_EQ(a11y(dial)->text(QAccessible::Name), "残り 2分30秒");
    dial->setStopped(true, QStringLiteral("一時停止"));
    EXPECT_EQ(a11y(dial)->text(QAccessible::Name), "残り 2分30秒（一時停止）");
}

TEST(AccessibilityTest, TheTimeLeftInWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2:30", "残り 2分30秒"}, {"3:00", "残り 3分"}, {"0:06", "残り 6秒"}, {"15:01", "残り 15分1秒"}, {"0:00", "残り 0秒"}, {"終了", "終了"}};
    for (const auto& [clock, words] : cases) EXPECT_EQ(ui::spokenTimeLeft(QString::fromUtf8(clock)), QString::fromUtf8(words)) << clock;
}

// Buttons that share their look's picture draw what a button of their own draws (to the
// rounding of blending it in one step rather than in several), and a button whose caption,
// state or size differs from another's never takes the other's picture.
TEST_F(WidgetsTest, ButtonsSharingTheirLooksPictureDrawTheirOwnStateAndSize)
{
    ui::applyStyle(root());
    auto make = [&](const QString& caption, bool shared) {
        auto* b = ui::button(root(), caption, "onCard");
        b->setPictureShared(shared);
        b->resize(160, 56);
        return b;
    };
    auto* own = make("リセット", false);
    auto* a = make("リセット", true);
    auto* b = make("リセット", true);
    auto shot = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    auto largestDifference = [](const QImage& x, const QImage& y) {
        if (x.size() != y.size()) return 255;
        int most = 0;
        for (int r = 0; r < x.height(); ++r)
            for (int c = 0; c < x.width(); ++c) {
                const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
                most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                 std::abs(qAlpha(p) - qAlpha(q))});
            }
        return most;
    };
    const QImage plain = shot(own);
    EXPECT_LE(largestDifference(shot(a), plain), 1);
    EXPECT_EQ(shot(b), shot(a));

    b->setEnabled(false);
    own->setEnabled(false);
    EXPECT_GT(largestDifference(shot(b), shot(a)), 16) << "a state of its own";
    EXPECT_LE(largestDifference(shot(b), shot(own)), 1);
    b->setEnabled(true);
    b->setText("もどす");
    EXPECT_GT(largestDifference(shot(b), shot(a)), 16) << "a caption of its own";
    b->setText("リセット");
    b->resize(200, 56);
    EXPECT_EQ(shot(b).size(), QSize(200, 56));
    own->setEnabled(true);
    own->resize(200, 56);
    EXPECT_LE(largestDifference(shot(b), shot(own)), 1) << "a size of its own";
}

TEST_F(WidgetsTest, FitLabelShrinksALongWordInsteadOfCuttingIt)
{
    auto* l = new ui::FitLabel("ビデオカメラ", 84, 20, root());
    l->setFont(ui::font(84, true));
    l->resize(440, 260);
    auto fontAt = [&] {
        QFont f = l->font();
        f.setPixelSize(l->fittedPixelSize());
        return f;
    };
    l->fit();
    EXPECT_LT(l->fittedPixelSize(), 84);
    EXPECT_GT(l->fittedPixelSize(), 40);
    EXPECT_LE(QFontMetrics(fontAt()).horizontalAdvance(l->text()), 432); // on one line, whole

    l->setText("え");
    l->fit();
    EXPECT_EQ(l->fittedPixelSize(), 84);

    l->setText(QString(40, QChar(0x3042))); // too long for one line at any fair size: wraps
    l->fit();
    EXPECT_GE(l->fittedPixelSize(), 20);
    const QRect need = QFontMetrics(fontAt()).boundingRect(QRect(0, 0, 432, 10000), Qt::TextWordWrap | Qt::AlignCenter, l->text());
    EXPECT_LE(need.height(), 256);
    EXPECT_LE(need.width(), 432);
}

// Pictures drawn once per size must follow a resize: a panel or dial resized after its first
// paint looks exactly like one made at the new size, and a repaint of part of a panel draws
// that part only.
TEST_F(WidgetsTest, CachedPicturesFollowTheSizeAndRepaintOnlyWhatWasAsked)
{
    QPixmap halves(54, 96);
    {
        QPainter p(&halves);
        p.fillRect(0, 0, 27, 96, Qt::red);
        p.fillRect(27, 0, 27, 96, Qt::blue);
    }
    auto grown = [&](QWidget* w, QWidget* fresh, QSize from, QSize to) {
        w->resize(from);
        (void)w->grab();
        w->resize(to);
        fresh->resize(to);
        return std::pair{w->grab().toImage(), fresh->grab().toImage()};
    };
    struct Case { QSize from, to; };
    for (const Case& c : {Case{{54, 96}, {108, 192}}, Case{{54, 96}, {200, 96}}, Case{{300, 300}, {60, 90}}}) {
        SCOPED_TRACE(QString("%1x%2").arg(c.to.width()).arg(c.to.height()).toStdString());
        ui::Image image(root()), freshImage(root());
        image.setPicture(halves);
        freshImage.setPicture(halves);
        auto [was, is] = grown(&image, &freshImage, c.from, c.to);
        EXPECT_EQ(was, is);
        ui::Dial dial(root()), freshDial(root());
        auto [dialWas, dialIs] = grown(&dial, &freshDial, c.from, c.to);
        EXPECT_EQ(dialWas, dialIs);
    }

    ui::Image image(root());
    image.setPicture(halves);
    image.resize(54, 96);
    QImage part(54, 96, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::transparent);
    image.render(&part, {}, QRegion(0, 0, 10, 10) + QRegion(40, 80, 10, 10));
    EXPECT_EQ(part.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(part.pixelColor(45, 85), QColor(Qt::blue));
    EXPECT_EQ(part.pixelColor(45, 5).alpha(), 0);
    EXPECT_EQ(part.pixelColor(20, 50).alpha(), 0);
}

// An open dialog stands in for everything it covers: the panels holding it are marked opaque
// (so nothing behind them paints under each step of the fade) only while it is open, and a
// card's picture taken for its opening steps gives way to what the card shows once it rests.
TEST_F(WidgetsTest, AnOpenDialogCoversItsPanelsOnlyWhileOpenAndItsCardShowsWhatItHoldsOnceStill)
{
    root()->window()->show();
    auto* panel = new QWidget(root());
    panel->setGeometry(0, 0, 200, 300);
    auto* inner = new QWidget(panel); // the layer covers this panel but not the half it fills
    inner->setGeometry(0, 0, 200, 150);
    auto* layer = new ui::ModalLayer(inner);
    layer->setGeometry(inner->rect());
    auto* card = new ui::Image(layer);
    card->setGeometry(20, 20, 160, 100);
    card->setStyleSheet("background: white;");
    auto* caption = new QLabel("いち", card);
    caption->setGeometry(card->rect());
    panel->show();
    layer->show();

    layer->freezeBelow();
    EXPECT_TRUE(layer->isFrozen());
    EXPECT_TRUE(inner->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(panel->testAttribute(Qt::WA_OpaquePaintEvent)); // half of it shows beside the layer

    card->setScale(0.5f, true);
    (void)card->grab();
    card->setScale(1.0f, true);
    const QImage opening = card->grab().toImage();
    caption->setText("に");
    card->setScale(1.0f, true);
    EXPECT_EQ(card->grab().toImage(), opening); // still moving: the picture it started with
    card->setScale(1.0f);
    EXPECT_NE(card->grab().toImage(), opening); // at rest: what it holds now

    layer->hide();
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_FALSE(inner->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(layer->testAttribute(Qt::WA_OpaquePaintEvent));
}

// A wrapped label remembers its heights for the widths asked, and forgets them when what
// they depend on changes: a longer text, a larger font.
TEST_F(WidgetsTest, AWrappedLabelsHeightFollowsItsTextAndFont)
{
    QLabel* l = ui::label(root(), "ねこ", "rowName");
    l->setFont(ui::font(20));
    const int one = l->heightForWidth(120);
    l->setText(QString(40, QChar(0x3042)));
    const int several = l->heightForWidth(120);
    EXPECT_GT(several, one * 2);
    EXPECT_EQ(l->heightForWidth(120), several);
    EXPECT_LT(l->heightForWidth(600), several);
    l->setText("ねこ");
    EXPECT_EQ(l->heightForWidth(120), one);
    l->setFont(ui::font(40));
    EXPECT_GT(l->heightForWidth(120), one);
}

// A row's name part is kept as wide as its widest whole name from the moment the name is
// set, also out of sight and before any event is handled: a list filled ahead and laid out
// at once must not be arranged anew only as it shows. The width follows the name, a text set
// otherwise and the font.
TEST_F(WidgetsTest, ARowKeepsItsNameWholeFromTheMomentTheNameIsSet)
{
    auto* hidden = new QWidget(root());
    hidden->hide();
    auto* row = new ui::AdaptiveRow(hidden, 8);
    row->resize(500, 60);
    auto* name = static_cast<ui::Text*>(ui::label(row, QString(), "rowName"));
    name->setFont(ui::font(20));
    name->ensurePolished();
    row->addPart(name, 1);
    row->addPart(ui::label(row, QStringLiteral("銭湯"), "rowWord"), 0);
    const auto whole = [&](const QString& text) { return qCeil(QFontMetricsF(name->font()).horizontalAdvance(text)); };
    for (const QString& player : {QStringLiteral("たろう"), QStringLiteral("ながいなまえのプレイヤー"), QStringLiteral("ん")}) {
        name->setParts({{player, true}, {QStringLiteral(" (市民)")}});
        EXPECT_GE(name->wholeWidth(), whole(player)) << player.toStdString();
        EXPECT_LE(name->wholeWidth(), whole(player) + 2 * name->margin() + name->contentsMargins().left() + name->contentsMargins().right());
        EXPECT_EQ(name->minimumWidth(), name->wholeWidth()) << player.toStdString();
    }
    const int small = name->wholeWidth();
    name->setFont(ui::font(40));
    EXPECT_GT(name->wholeWidth(), small);
    name->setText(QStringLiteral("ふつうのテキスト"));
    EXPECT_EQ(name->wholeWidth(), 0);
}

// The house ad's texts come from the service: Japanese among them breaks between phrases
// (新作アプリ / 「えしりとり」), inside one (えしりと / り, 当て / よう！) only where the
// phrase alone is wider than the line.
TEST_F(WidgetsTest, AWrapLabelBreaksJapaneseBetweenPhrases)
{
    struct Case {
        QString text;
        int pixelSize;
    } cases[] = {{QStringLiteral("新作アプリ「えしりとり」配信中！"), 23},
                 {QStringLiteral("ことばを使わず、絵だけでつなぐしりとりゲーム。みんなで描いて、みんなで当てよう！"), 18}};
    auto* l = new ui::WrapLabel(root());
    for (const Case& c : cases) {
        l->setFont(ui::font(c.pixelSize, true));
        l->setText(c.text);
        const QFontMetricsF fm(l->font());
        // Where each phrase ends, and how wide it is.
        std::vector<std::pair<qsizetype, qreal>> phrases;
        qsizetype at = 0;
        for (const QString& piece : ui::phrases(c.text)) phrases.emplace_back(at += piece.size(), fm.horizontalAdvance(piece));
        for (int width : {200, 252, 428}) {
            SCOPED_TRACE(c.text.toStdString() + " at " + std::to_string(width));
            const QStringList lines = l->lines(width);
            EXPECT_EQ(lines.join(QString()), c.text);
            qsizetype end = 0;
            for (const QString& line : lines) {
                end += line.size();
                EXPECT_LE(fm.horizontalAdvance(line), width) << line.toStdString();
                const auto phrase = std::find_if(phrases.begin(), phrases.end(), [&](const auto& p) { return p.first >= end; });
                ASSERT_NE(phrase, phrases.end());
                if (phrase->first != end) {
                    EXPECT_GT(phrase->second, width) << line.toStdString();
                }
            }
        }
    }
}

// A line break in the middle of a sentence places the break where the line is wide enough;
// once a line around it must wrap anyway, the sentence wraps as if the break were not there
// (no stub such as 思う人を on a line of its own). A break after a sentence's end always holds.
TEST_F(WidgetsTest, ALineBreakInsideASentenceGivesWayOnceTheSentenceMustWrap)
{
    struct Case {
        QString text;
        bool soft;
        QString joiner; // what stands for the break once it gives way: a chance to break, no more
    } cases[] = {{QStringLiteral("「せーの」で、ウルフだと思う人を\nみんなでいっせいに指さしてください。"), true, QString(QChar(0x200B))},
                 {QStringLiteral("設定画面に戻りますか？\nお題は引き直しになります。"), false, QString()},
                 {QStringLiteral("Watch one video\nto get one more word pair"), true, QStringLiteral(" ")}};
    auto* l = static_cast<ui::Text*>(ui::label(root(), QString(), "caption"));
    l->setFont(ui::font(16));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QStringList authored = c.text.split(QLatin1Char('\n'));
        const QFontMetricsF fm(l->font());
        const int frame = l->contentsMargins().left() + l->contentsMargins().right() + 2 * l->margin();
        const int wide = qCeil(std::max(fm.horizontalAdvance(authored[0]), fm.horizontalAdvance(authored[1]))) + frame + 4;
        const int narrow = qCeil(fm.horizontalAdvance(authored[0]) * 0.9) + frame;
        // What the label shows of a text at a width, and its height there.
        const auto shown = [&](const QString& text, int width) {
            l->setText(text);
            return std::pair(l->lines(width), l->heightForWidth(width));
        };
        EXPECT_EQ(shown(c.text, wide).first, authored);
        QStringList expected;
        int height = 0;
        if (c.soft) {
            std::tie(expected, height) = shown(authored.join(c.joiner), narrow);
        } else {
            for (const QString& line : authored) {
                const auto [lines, h] = shown(line, narrow);
                expected += lines;
                height += h;
            }
        }
        const auto [lines, h] = shown(c.text, narrow);
        EXPECT_EQ(lines, expected);
        EXPECT_GT(lines.size(), 2);
        if (c.soft) {
            EXPECT_EQ(h, height);
        }
    }
}

TEST_F(WidgetsTest, LabelsOfOneLookShareTheirSizesAndNoOtherLookTakesThem)
{
    // Each look is measured after the others have been: a label of it must still get its own
    // sizes, those of a label that keeps its measures to itself (one with a buddy).
    const std::vector<std::pair<const char*, std::function<void(QLabel*)>>> looks = {
        {"as made", [](QLabel*) {}},
        {"larger font", [](QLabel* l) { l->setFont(ui::font(30)); }},
        {"other text", [](QLabel* l) { l->setText("ねこ"); }},
        {"margin", [](QLabel* l) { l->setMargin(9); }},
        {"frame", [](QLabel* l) { l->setContentsMargins(5, 7, 11, 3); }},
        {"indent", [](QLabel* l) { l->setIndent(20); }},
        {"minimum width", [](QLabel* l) { l->setMinimumWidth(200); }},
        {"unwrapped", [](QLabel* l) { l->setWordWrap(false); }},
        {"right to left", [](QLabel* l) { l->setLayoutDirection(Qt::RightToLeft); }},
    };
    auto* buddy = new QLabel(root());
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, change] : looks) {
            QLabel* labels[2];
            for (QLabel*& l : labels) {
                l = ui::label(root(), QString(30, QChar(0x3042)), "rowName");
                l->setFont(ui::font(20));
                change(l);
            }
            labels[1]->setBuddy(buddy);
            for (int width : {80, 150, 400})
                EXPECT_EQ(labels[0]->heightForWidth(width), labels[1]->heightForWidth(width)) << name << " at " << width;
            EXPECT_EQ(labels[0]->sizeHint(), labels[1]->sizeHint()) << name;
            EXPECT_EQ(labels[0]->minimumSizeHint(), labels[1]->minimumSizeHint()) << name;
        }
}

namespace {
// The largest difference of a colour channel between two pictures of one size.
int worstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            worst = std::max({worst, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                              std::abs(qBlue(p[x]) - qBlue(q[x]))});
    }
    return worst;
}
} // namespace

// A backdrop is painted only where a repaint reaches, shape by shape where they reach into it,
// in bands of device rows. Whatever the pieces (thin, odd-sized, several at once, at a
// density whose rows do not fall on logical ones), they must add up to the whole picture
// painted in one go: no row missed or painted twice at a seam, no shape left out of a piece
// its edge reaches into. Pieces of whole rows come out to the last level; a piece that starts
// mid-row may round a translucent fill one level apart (Qt's blending and its gradients run
// along a row from where the fill starts). A repaint leaves what it does not reach.
TEST(BackdropTest, RepaintsOfPartsAddUpToTheWholePicture)
{
    const int xs[] = {0, 1, 37, 200, 333, 539, 540};
    const int ys[] = {0, 5, 59, 130, 471, 472, 800, 959, 960};
    const QRectF area(0, 0, 540, 960);
    const auto piece = [&](size_t i, size_t j, bool wholeRows) {
        return QRect(QPoint(wholeRows ? 0 : xs[i], ys[j]), QPoint(wholeRows ? 539 : xs[i + 1] - 1, ys[j + 1] - 1));
    };
    for (const ui::Backdrop which : {ui::Backdrop::Title, ui::Backdrop::Game})
        for (const qreal density : {1.0, 1.5, 2.0})
            for (const bool wholeRows : {true, false}) {
                SCOPED_TRACE(testing::Message() << int(which) << " at density " << density << (wholeRows ? " in rows" : " in tiles"));
                const QImage whole = ui::backdropImage(which, density);
                QImage pieces(whole.size(), QImage::Format_RGB32);
                pieces.fill(Qt::green);
                pieces.setDevicePixelRatio(density);
                QPainter p(&pieces);
                ui::paintBackdrop(p, which, area, QRect(37, 130, 163, 341));
                for (const QPoint outside : {QPoint(36, 300), QPoint(100, 472)})
                    ASSERT_EQ(pieces.pixel(outside * density), QColor(Qt::green).rgb()) << "painted outside its region";
                for (size_t i = 0; i + 1 < (wholeRows ? 2 : std::size(xs)); ++i) {
                    // Pieces 0 and 2 in one repaint, 4 and 6 in another, those between alone.
                    for (size_t j = 0; j + 3 < std::size(ys); j += 4)
                        ui::paintBackdrop(p, which, area, QRegion(piece(i, j, wholeRows)) + piece(i, j + 2, wholeRows));
                    for (size_t j = 1; j + 1 < std::size(ys); j += 2) ui::paintBackdrop(p, which, area, piece(i, j, wholeRows));
                }
                p.end();
                pieces.setDevicePixelRatio(1);
                EXPECT_LE(worstDifference(whole, pieces), wholeRows ? 0 : 1);
            }
}

// A backdrop covers an area of any shape as a picture scaled to cover it would: scaled evenly,
// the excess cropped about its centre. Twice the size is the picture at twice the density.
TEST(BackdropTest, ItCoversAnAreaOfAnyShape)
{
    const QImage dense = ui::backdropImage(ui::Backdrop::Title, 2);
    QImage twice(dense.size(), QImage::Format_RGB32);
    {
        QPainter p(&twice);
        ui::paintBackdrop(p, ui::Backdrop::Title, QRectF(0, 0, 1080, 1920), QRect(0, 0, 1080, 1920));
    }
    EXPECT_EQ(worstDifference(dense, twice), 0);

    // Wider than the picture: scaled to the width, as much cut off at the top as at the
    // bottom; painted twice as large, the middle of it is the picture at twice the density
    // (moved up, its gradients may round one level apart).
    QImage wide(QSize(1080, 1080), QImage::Format_RGB32);
    wide.fill(Qt::green);
    {
        QPainter p(&wide);
        ui::paintBackdrop(p, ui::Backdrop::Title, QRectF(0, 0, 1080, 1080), wide.rect());
    }
    EXPECT_LE(worstDifference(wide, dense.copy(0, 420, 1080, 1080)), 1);
}

// Running text set to full lines fills each line to the width, less at most the characters
// that may not start the next line; a closing bracket or a full stop never starts one.
TEST_F(WidgetsTest, RunningTextFillsItsLines)
{
    const QString text = QStringLiteral("3. 全員が見たら「ゲームスタート」。お題について話し合い、"
                                        "自分と違うお題の人を探します。みんなの話とずれていたら、ウルフは自分かもしれません。");
    auto* l = qobject_cast<ui::Text*>(ui::label(root(), text, "caption"));
    ASSERT_TRUE(l);
    l->setFont(ui::font(18));
    l->setFullLines(true);
    const QFontMetricsF fm(l->font());
    for (int width = 200; width <= 320; width += 7) {
        SCOPED_TRACE(width);
        const QStringList lines = l->lines(width);
        ASSERT_GT(lines.size(), 1);
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_LE(fm.horizontalAdvance(lines[i]), width) << lines[i].toStdString();
            if (i + 1 < lines.size()) {
                EXPECT_GE(fm.horizontalAdvance(lines[i]), width - 3 * 18) << lines[i].toStdString();
            }
            EXPECT_FALSE(QStringLiteral("」。、").contains(lines[i].front())) << lines[i].toStdString();
        }
        l->setFullLines(false); // between phrases: a ragged edge
        l->setFullLines(true);
    }
}
