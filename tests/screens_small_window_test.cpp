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
#include "platform/headless/HeadlessHost.h"
#include "screens/PlayerSettingPresenter.h"
#include "screens/ui/Widgets.h"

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
