// Every screen holds in the smallest window the program allows, and in larger ones: nothing
// laid out side by side or one under another overlaps, no button cuts its caption, and the
// talk's time stays on one line.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "TestRun.h"
#include "engine/Presenter.h"
#include "model/SaveDataManager.h"
#include "platform/headless/HeadlessHost.h"
#include "screens/Dialog.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ui/FitLabel.h"
#include "screens/ui/Text.h"

namespace {

// The shown widgets a layout places, its nested layouts' included.
void placed(QLayout* layout, QList<QWidget*>& into)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (w->isVisible() && !w->geometry().isEmpty()) into.append(w);
        } else if (QLayout* inner = item->layout()) {
            placed(inner, into);
        }
    }
}

// What is wrong on the shown panel `name`, one line per fault.
QStringList faults(QWidget* panel, const QString& name)
{
    QStringList found;
    auto where = [&](QWidget* w) {
        QString label = w->objectName();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) label += QLatin1Char('"') + b->text() + QLatin1Char('"');
        if (auto* l = qobject_cast<QLabel*>(w)) label += QLatin1Char('"') + l->text().left(12) + QLatin1Char('"');
        return QStringLiteral("%1 %2 %3").arg(name, QString::fromLatin1(w->metaObject()->className()), label);
    };
    QList<QWidget*> all = panel->findChildren<QWidget*>();
    all.prepend(panel);
    for (QWidget* w : all) {
        if (!w->isVisible()) continue;
        if (QLayout* layout = w->layout()) {
            QList<QWidget*> parts;
            placed(layout, parts);
            for (int i = 0; i < parts.size(); ++i)
                for (int j = i + 1; j < parts.size(); ++j)
                    if (parts[i]->geometry().intersects(parts[j]->geometry()))
                        found << QStringLiteral("overlap: %1 / %2 (%3,%4 %5x%6 / %7,%8 %9x%10)")
                                     .arg(where(parts[i]), where(parts[j]))
                                     .arg(parts[i]->x()).arg(parts[i]->y()).arg(parts[i]->width()).arg(parts[i]->height())
                                     .arg(parts[j]->x()).arg(parts[j]->y()).arg(parts[j]->width()).arg(parts[j]->height());
        }
        // A label shows its whole text: a line that does not wrap fits across, a wrapped text
        // has the height its lines need. (A fitted label shrinks its font instead, as does a
        // label that says it fits its text; a name field's placeholder ends in "…" on purpose.)
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !qobject_cast<ui::FitLabel*>(w) &&
                                                 !l->property("fitsText").toBool() &&
                                                 l->property("role").toString() != QLatin1String("placeholder")) {
            const QRect box = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
            if (l->wordWrap()) {
                const int need = l->heightForWidth(l->width());
                if (need > l->height()) found << QStringLiteral("text cut: %1 (%2 high, needs %3)").arg(where(l)).arg(l->height()).arg(need);
            } else {
                for (const QString& line : l->text().split(QLatin1Char('\n')))
                    if (l->fontMetrics().horizontalAdvance(line) > box.width())
                        found << QStringLiteral("text cut: %1 (%2 > %3)").arg(where(l)).arg(l->fontMetrics().horizontalAdvance(line)).arg(box.width());
            }
        }
        if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            for (const QString& line : button->text().split(QLatin1Char('\n')))
                if (button->fontMetrics().horizontalAdvance(line) > contents.width())
                    found << QStringLiteral("caption cut: %1 (%2 > %3)").arg(where(button)).arg(button->fontMetrics().horizontalAdvance(line)).arg(contents.width());
        }
    }
    return found;
}

class SmallWindowTest : public GameSceneTest, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        screen.resize(GetParam());
        screen.show();
        launch();
    }
    // Lays the shown screens out and reports what is wrong on them.
    void check(const char* moment)
    {
        frames(40); // what comes in with a short animation has arrived
        QApplication::processEvents();
        for (const QString& name : screens()) {
            QWidget* p = panel(name);
            p->grab(); // the labels that fit their text do so as they paint
            QApplication::processEvents();
            for (const QString& fault : faults(p, name)) ADD_FAILURE() << moment << ": " << fault.toStdString();
        }
    }
};

} // namespace

TEST_P(SmallWindowTest, EveryScreenHolds)
{
    check("title");
    // The two offers, the ad-free one with a day running, and their results.
    ASSERT_TRUE(SaveDataManager::Instance().SaveDeleteAdTime());
    for (const char* offer : {"AddQuestion", "DeleteAd"}) {
        tap("Title", QStringLiteral("%1Button").arg(QLatin1String(offer)));
        check(offer);
        tap(offer, "NoButton");
        const QString result = QLatin1String(offer) + QStringLiteral("Result");
        engine::switchScreen(panel("Title"), panel(result));
        check(qPrintable(result));
        tap(result, "OKButton");
    }
    tap("Title", "StartButton");
    for (int i = 0; i < 2; ++i) tap("GameSettings", "PlayerNumPlusButton");
    check("settings");
    tap("GameSettings", "NameSettingButton");
    // Names as long as the field takes, in the widest characters.
    const QStringList names = {QStringLiteral("ＷＷＷＷＷＷＷＷＷＷＷＷ"), QStringLiteral("アレクサンドラ・ながいな"), QString()};
    const QList<engine::View*> fields = rows("PlayerSetting");
    for (int i = 0; i < names.size() && i < fields.size(); ++i)
        static_cast<InputNameFieldView*>(fields[i])->NameInputField()->setText(names[i]);
    check("names");
    // The name field has the room of its row (a narrow row's reset is a cross), and every
    // reset keeps its name for a screen reader.
    for (engine::View* v : rows("PlayerSetting")) {
        auto* row = static_cast<InputNameFieldView*>(v);
        EXPECT_GE(row->NameInputField()->width(), v->widget()->width() * 55 / 100);
        EXPECT_EQ(row->ResetButton()->accessibleName(), "リセット");
        EXPECT_EQ(row->ResetButton()->text(), GetParam().width() < 440 ? "×" : "リセット");
    }
    tap("PlayerSetting", "OKButton");
    tap("GameSettings", "SettingCompleteButton");
    check("ready");
    tap("ShowTheme", "ShowButton");
    check("word");
    tap("ShowTheme", "LearnButton");
    revealAll();
    frames(1);
    check("talk");
    tap("Talk", "StopButton");
    for (int i = 0; i < 13; ++i) press("Talk", "TimePlusButton"); // 15:01, the widest time
    check("talk stopped");
    auto* time = qobject_cast<ui::FitLabel*>(control("Talk", "TimeText"));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), "15:01");
    QFont fitted = time->font();
    fitted.setPixelSize(time->fittedPixelSize());
    EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(time->text()), time->contentsRect().width()) << "the time on one line";
    tap("Talk", "TalkFinishButton");
    check("wolf selection");
    tap("SelectWolf", "OKButton");
    check("result");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallWindowTest, ::testing::Values(QSize(360, 640), QSize(540, 960), QSize(800, 640), QSize(360, 900)),
                         [](const auto& info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

// A dialog's texts keep each of their lines whole, at every size, and the rules run to
// full lines: on a small phone neither breaks into a column of a few characters a line.
TEST_P(SmallWindowTest, DialogsAndTheRulesRunToFullLines)
{
    auto captionLines = [&](QWidget* dialog, const char* name) {
        frames(40);
        QApplication::processEvents();
        dialog->grab();
        for (QLabel* l : dialog->findChildren<QLabel*>()) {
            const QString role = l->property("role").toString();
            if ((role != QLatin1String("dialogCaption") && role != QLatin1String("caption")) || !l->isVisible()) continue;
            auto* text = qobject_cast<ui::Text*>(l);
            ASSERT_TRUE(text) << name;
            EXPECT_EQ(text->lines(l->width()), l->text().split(QLatin1Char('\n'))) << name;
        }
    };
    for (const char* name : {"MessageDialog", "SaveErrorDialog", "ReviewDialog"}) {
        QWidget* dialog = e().sceneRoot()->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(dialog) << name;
        engine::setActive(dialog, true);
        captionLines(dialog, name);
        engine::setActive(dialog, false);
    }
    startRound();
    tap("ShowTheme", "ChangeQuestiongButton");
    captionLines(qobject_cast<QWidget*>(dialog("ShowTheme")->object()), "reveal");
    answer("ShowTheme", false);
    revealAll();
    frames(1);
    tap("Talk", "FinishButton");
    captionLines(qobject_cast<QWidget*>(dialog("Talk")->object()), "talk");
    answer("Talk", false);

    // The rules: every line but a paragraph's last is filled, less the few characters that
    // may not start the next line.
    tap("Talk", "StopButton");
    tap("Talk", "TalkFinishButton");
    tap("SelectWolf", "OKButton");
    tap("Result", "OKButton");
    ASSERT_EQ(screens(), QStringList{"GameSettings"});
    auto* rules = panel("GameSettings")->findChild<QAbstractButton*>(QStringLiteral("RulesButton"));
    ASSERT_TRUE(rules);
    rules->click();
    frames(40);
    QWidget* help = e().sceneRoot()->findChild<QWidget*>(QStringLiteral("Help"));
    ASSERT_TRUE(help && help->isVisible());
    help->grab();
    int paragraphs = 0;
    for (QLabel* l : help->findChildren<QLabel*>()) {
        if (l->property("role").toString() != QLatin1String("caption")) continue;
        auto* text = qobject_cast<ui::Text*>(l);
        ASSERT_TRUE(text);
        ++paragraphs;
        const QStringList lines = text->lines(l->width());
        const QFontMetricsF fm(l->font());
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_GE(fm.horizontalAdvance(lines[i]), l->contentsRect().width() - 3 * l->font().pixelSize()) << lines[i].toStdString();
    }
    EXPECT_GE(paragraphs, 5);
}
