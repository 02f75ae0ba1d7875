// The name field as Japanese players use it: an input method composes (no input method runs
// here, so its events are sent as it would send them), the limit counts characters as a
// player does and never cuts one, and the placeholder keeps out of the way of what is typed.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QTextCharFormat>
#include <QTextLayout>

#include <cmath>
#include <functional>
#include <memory>

#include "TestRun.h"
#include "engine/SettleGuard.h"
#include "screens/ui/Style.h"
#include "screens/ui/Characters.h"
#include "screens/ui/NameField.h"

namespace {

const QString kFamily = QStringLiteral("👨‍👩‍👧"); // three people joined: one character, 8 UTF-16 units

class NameFieldTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Engine::registerScene("NameField", [](QWidget*) {});
        e().loadSceneNow("NameField");
        ui::applyStyle(root());
        screen.show();
        field = newField();
    }
    QWidget* root() { return e().sceneRoot(); }
    ui::NameField* newField()
    {
        auto* f = new ui::NameField(root());
        f->setMaxCharacters(12);
        f->placeholderLabel()->setText(QStringLiteral("プレイヤー1"));
        f->resize(360, 56);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }

    // What an input method sends while composing (the cursor at the end of `preedit`) and
    // when it commits.
    static void compose(QWidget* target, const QString& preedit)
    {
        QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant())});
        QCoreApplication::sendEvent(target, &event);
    }
    static void commit(QWidget* target, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(target, &event);
    }
    // A key pressed once the field has settled (a control that has just appeared takes none).
    void type(QWidget* target, const QString& text)
    {
        frames(int(std::ceil(engine::SettleGuard::kSettleSeconds * 60)) + 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
    }

    ui::NameField* field = nullptr;
};

// Where the field draws its text: inside the frame and the padding, left of the counter.
QRect textArea(ui::NameField* f)
{
    QStyleOptionFrame opt;
    opt.initFrom(f);
    opt.lineWidth = 2;
    opt.state |= f->hasFocus() ? QStyle::State_HasFocus : QStyle::State_None;
    return f->style()->subElementRect(QStyle::SE_LineEditContents, &opt, f).marginsRemoved(f->textMargins()).adjusted(0, 1, 0, -1);
}

// The bounding box of what is drawn in the text area in any colour but the white ground.
QRect inkOf(ui::NameField* f)
{
    const QRect area = textArea(f);
    const QImage image = f->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 3 * 255 - 90) ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// Whether some of the text is drawn in the warning colour.
bool hasWarningInk(ui::NameField* f)
{
    const QRect area = textArea(f);
    const QImage image = f->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 170 && c.green() < 110 && c.blue() < 130) return true;
        }
    return false;
}

} // namespace

TEST_F(NameFieldTest, CountsCharactersAsAPlayerDoes)
{
    const struct {
        QString text;
        int characters;
    } cases[] = {
        {"", 0},
        {"たろう", 3},
        {QStringLiteral("か") + QChar(0x3099), 1}, // か and a combining voiced mark
        {"😀", 1},                                 // a surrogate pair
        {kFamily, 1},
        {"🇯🇵🇯🇵", 2},                                 // two flags, four regional indicators
        {"𠮷野家", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::characterCount(c.text), c.characters) << c.text.toStdString();
}

// A composition hides the placeholder from its first character, as a plain line edit does;
// cancelled, the placeholder comes back.
TEST_F(NameFieldTest, PlaceholderHidesWhileComposing)
{
    QLabel* placeholder = field->placeholderLabel();
    EXPECT_TRUE(placeholder->isVisible());
    compose(field, "た");
    EXPECT_FALSE(placeholder->isVisible());
    compose(field, "たろ");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->composition(), "たろ");
    compose(field, ""); // Escape in the input method drops the composition
    EXPECT_TRUE(placeholder->isVisible());

    compose(field, "たろう");
    compose(field, "太郎"); // converted with Space
    EXPECT_FALSE(placeholder->isVisible());
    commit(field, "太郎");
    EXPECT_EQ(field->text(), "太郎");
    EXPECT_EQ(field->composition(), "");
    EXPECT_FALSE(placeholder->isVisible());
    field->setText(QString()); // the row's reset
    EXPECT_TRUE(placeholder->isVisible());
}

// A commit keeps its whole characters up to the limit and never a half of one.
TEST_F(NameFieldTest, CommitsKeepWholeCharactersUpToTheLimit)
{
    const struct {
        const char* name;
        QString before;
        QString commit;
        QString after;
    } cases[] = {
        {"fits", "", "たろう", "たろう"},
        {"exactly full", "ABCDEFGHIJ", "太郎", "ABCDEFGHIJ太郎"},
        {"one more than room", "ABCDEFGHIJK", "太郎", "ABCDEFGHIJK太"},
        {"long composition", "", "あいうえおかきくけこさしすせそた", "あいうえおかきくけこさし"},
        {"full field", "ABCDEFGHIJKL", "太", "ABCDEFGHIJKL"},
        {"emoji in the last place", "ABCDEFGHIJK", "😀", "ABCDEFGHIJK😀"},
        {"emoji past the limit", "ABCDEFGHIJKL", "😀", "ABCDEFGHIJKL"},
        {"joined emoji in the last place", "ABCDEFGHIJK", kFamily + "x", "ABCDEFGHIJK" + kFamily},
        {"a mark joins the last character", "ABCDEFGHIJKか", QString(QChar(0x3099)), "ABCDEFGHIJKか" + QString(QChar(0x3099))},
        {"half a surrogate pair", "AB", QString(QChar(0xD83D)), "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(c.before);
        compose(field, c.commit);
        commit(field, c.commit);
        EXPECT_EQ(field->text(), c.after);
        EXPECT_TRUE(QStringView(field->text()).isValidUtf16());
        EXPECT_LE(ui::characterCount(field->text()), 12);
    }
}

// Typing, pasting or dropping into the field adds only what fits, cut between characters.
TEST_F(NameFieldTest, KeysAndPastesStopAtTheLimit)
{
    field->setText("ABCDEFGHIJK");
    type(field, "x");
    EXPECT_EQ(field->text(), "ABCDEFGHIJKx");
    type(field, "y");
    EXPECT_EQ(field->text(), "ABCDEFGHIJKx");

    field->setText("ABCDEFGHIJ");
    field->setCursorPosition(2);
    field->insert(kFamily + kFamily + kFamily); // a paste in the middle
    EXPECT_EQ(field->text(), "AB" + kFamily + kFamily + "CDEFGHIJ");
    EXPECT_EQ(field->cursorPosition(), 2 + 2 * kFamily.size());

    // Over a selection, the selected characters make room.
    field->setText("ABCDEFGHIJKL");
    field->setSelection(0, 3);
    field->insert("たろう");
    EXPECT_EQ(field->text(), "たろうDEFGHIJKL");
}

// The right-click menu names its actions in Japanese, keeps their shortcuts, and its actions
// still edit the field (a paste from it stops at the limit as any paste does).
TEST_F(NameFieldTest, TheEditMenuSpeaksJapaneseAndStillEdits)
{
    // The menu as a right click opens it now, and its action of that name.
    std::unique_ptr<QMenu> shown;
    const auto action = [&](const QString& name) -> QAction* {
        shown.reset(field->editMenu());
        for (QAction* a : shown->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == name) return a;
        return nullptr;
    };
    field->setText("ABCDEFGHIJ");
    std::unique_ptr<QMenu> menu(field->editMenu());
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->text().section(QLatin1Char('\t'), 0, 0).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
                << a->text().toStdString();
        }
    ASSERT_NE(action(QStringLiteral("元に戻す")), nullptr);
    EXPECT_TRUE(action(QStringLiteral("元に戻す"))->text().endsWith(QStringLiteral("\tCtrl+Z")));

    action(QStringLiteral("すべて選択"))->trigger();
    EXPECT_EQ(field->selectedText(), "ABCDEFGHIJ");
    action(QStringLiteral("切り取り"))->trigger();
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), "ABCDEFGHIJ");

    field->setText("ABCDEFGHIJK");
    QApplication::clipboard()->setText("xyz");
    action(QStringLiteral("貼り付け"))->trigger();
    EXPECT_EQ(field->text(), "ABCDEFGHIJKx");
}

// Over the limit, the composition stays whole but its excess is drawn in the warning colour
// and the counter says by how much, so a cut commit never comes as a surprise.
TEST_F(NameFieldTest, CompositionPastTheLimitShowsWhatWillNotBeKept)
{
    QLabel* counter = field->counterLabel();
    field->setText("ABCDEFGHIJK");
    compose(field, "たろう");
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->text(), "14/12");
    EXPECT_TRUE(field->overLimit());
    EXPECT_TRUE(counter->property("over").toBool());
    EXPECT_TRUE(hasWarningInk(field));

    compose(field, "た"); // Backspace inside the composition: it fits again
    EXPECT_EQ(counter->text(), "12/12");
    EXPECT_FALSE(field->overLimit());
    EXPECT_FALSE(counter->property("over").toBool());
    EXPECT_FALSE(hasWarningInk(field));

    commit(field, "た");
    EXPECT_EQ(field->text(), "ABCDEFGHIJKた");
    EXPECT_EQ(counter->text(), "12/12");
}

// The typed name stands exactly where the placeholder stood, not a few pixels above or
// below it, focused or not.
TEST_F(NameFieldTest, TypedTextSitsOnThePlaceholdersBaseline)
{
    ui::NameField* typed = newField();
    typed->setText(QStringLiteral("プレイヤー1"));
    root()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(field->placeholderLabel()->isVisible());
    const QRect shown = inkOf(field);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(inkOf(typed), shown);

    // Focused, the frame is thicker and the text moves with it; so does the placeholder.
    // (Read-only, so that no blinking cursor is drawn.)
    typed->setText(QString());
    typed->setReadOnly(true);
    typed->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(typed->hasFocus());
    const QRect focusedPlaceholder = inkOf(typed);
    typed->setText(QStringLiteral("プレイヤー1"));
    EXPECT_EQ(inkOf(typed), focusedPlaceholder);
}

// On a narrow field the placeholder takes the counter's room while nothing is typed, and
// keeps clear of the counter once the field is being typed in.
TEST_F(NameFieldTest, APlaceholderUsesTheCountersRoomOnlyWhileTheCounterIsHidden)
{
    ui::NameField* narrow = newField();
    narrow->placeholderLabel()->setText(QStringLiteral("プレイヤー30"));
    narrow->resize(140, 56);
    root()->setFocus();
    QCoreApplication::processEvents();
    const QLabel* placeholder = narrow->placeholderLabel();
    const QLabel* counter = narrow->counterLabel();
    ASSERT_TRUE(placeholder->isVisible());
    ASSERT_FALSE(counter->isVisible());
    EXPECT_GT(placeholder->geometry().right(), counter->geometry().left());

    narrow->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(narrow->hasFocus());
    ASSERT_TRUE(counter->isVisible());
    EXPECT_LT(placeholder->geometry().right(), counter->geometry().left());
    EXPECT_EQ(placeholder->text(), QStringLiteral("プレイヤー30")); // shortened only as drawn

    root()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_GT(placeholder->geometry().right(), counter->geometry().left());
}

// A long name in a narrow field shows its start whenever it is not being typed in, filled
// in by the program or left by the player, and ends in "…" rather than in half a character.
// While typed in, the field shows the end where the cursor is.
TEST_F(NameFieldTest, ALongNameShowsItsStartOnceNotTypedIn)
{
    const QString name = QStringLiteral("あいうえおかきくけこさし");
    ui::NameField* narrow = newField();
    narrow->resize(140, 56);
    root()->setFocus();
    QCoreApplication::processEvents();
    auto shown = [&](ui::NameField* f) {
        QCoreApplication::processEvents();
        return f->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(textArea(f));
    };
    // The same field with only what fits of the name, which it draws as any line edit does.
    ui::NameField* reference = newField();
    reference->resize(140, 56);
    reference->setText(QFontMetrics(reference->font()).elidedText(name, Qt::ElideRight, textArea(reference).width() - 4));
    ASSERT_TRUE(reference->text().endsWith(QStringLiteral("…")));
    ASSERT_GT(reference->text().size(), 3);
    const QImage start = shown(reference);

    narrow->setText(name);
    EXPECT_TRUE(shown(narrow) == start) << "filled in by the program";

    narrow->setText(QString());
    narrow->setReadOnly(true); // no blinking cursor in the pictures; input methods still commit
    narrow->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(narrow->hasFocus());
    narrow->setReadOnly(false);
    for (const QChar c : name) commit(narrow, QString(c));
    narrow->setReadOnly(true);
    EXPECT_EQ(narrow->text(), name);
    EXPECT_FALSE(shown(narrow) == start) << "typed in: the end of the name, where the cursor is";

    // Another window taking the focus for a moment leaves the cursor where typing goes on.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(narrow, &away);
    EXPECT_EQ(narrow->cursorPosition(), name.size());

    root()->setFocus();
    narrow->setReadOnly(false);
    EXPECT_TRUE(shown(narrow) == start) << "left by the player";
    EXPECT_EQ(narrow->text(), name) << "shortened only as drawn";
}

// Emoji and rare kanji in a name have glyphs in the game's fonts or their fallbacks, never
// the empty box, and emoji come in colour from an emoji font (not as a monochrome outline
// from some text font), in the field as typed, on the result and in the game's own font.
TEST_F(NameFieldTest, EmojiAndRareKanjiHaveGlyphs)
{
    const struct {
        QString text;
        bool emoji;
    } cases[] = {{QStringLiteral("😀"), true}, {kFamily, true}, {QStringLiteral("🇯🇵"), true}, {QStringLiteral("𠮷"), false}};
    QLabel* resultName = ui::label(root(), QStringLiteral("x"), "rowName");
    resultName->ensurePolished();
    for (const QFont& font : {ui::font(20), field->font(), field->placeholderLabel()->font(), resultName->font()})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            QTextLayout layout(c.text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const auto runs = layout.glyphRuns();
            ASSERT_FALSE(runs.isEmpty());
            for (const QGlyphRun& run : runs) {
                const QString family = run.rawFont().familyName();
                for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << family.toStdString();
                if (c.emoji) {
                    EXPECT_TRUE(family.contains(QStringLiteral("Emoji"))) << family.toStdString();
                }
            }
        }
}

// Under ibus, a composition left open when another name field is clicked is committed
// twice: Qt commits it into the field being left as the focus moves, and the input method's
// own commit of it arrives a moment later in the field that has the focus by then. That
// second copy is dropped, whether the input method first hides its composition there or
// after; what the new field composes itself, another text, or a commit after a composition
// that had already ended before the click, is kept.
TEST_F(NameFieldTest, TheInputMethodsSecondCopyOfACommitIsDropped)
{
    ui::NameField* next = newField();
    next->move(0, 60);
    using Steps = std::function<void(QWidget*)>;
    const struct {
        const char* name;
        bool committedBeforeTheClick; // the composition ended with Enter, in an earlier event
        Steps afterFocus;             // what the new field receives next
        QString expected;
    } cases[] = {
        {"the copy alone", false, [](QWidget* w) { commit(w, "太郎"); }, ""},
        {"hidden composition, then the copy", false, [](QWidget* w) { compose(w, ""); commit(w, "太郎"); }, ""},
        {"the copy, then hidden composition", false, [](QWidget* w) { commit(w, "太郎"); compose(w, ""); }, ""},
        {"the copy, then the field's own name", false,
         [](QWidget* w) { commit(w, "太郎"); compose(w, "はなこ"); commit(w, "花子"); }, "花子"},
        {"the same name composed anew", false, [](QWidget* w) { compose(w, "たろう"); compose(w, "太郎"); commit(w, "太郎"); }, "太郎"},
        {"another text", false, [](QWidget* w) { commit(w, "花子"); }, "花子"},
        {"no composition open at the click", true, [](QWidget* w) { commit(w, "太郎"); }, "太郎"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->clear();
        next->clear();
        field->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        compose(field, "たろう");
        compose(field, "太郎");
        if (c.committedBeforeTheClick) {
            commit(field, "太郎");
            QCoreApplication::processEvents();
        } else {
            commit(field, "太郎"); // Qt, as the click moves the focus
        }
        next->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(next->hasFocus());
        QCoreApplication::processEvents(); // the input method's answer comes in a later event
        c.afterFocus(next);
        EXPECT_EQ(field->text(), "太郎");
        EXPECT_EQ(next->text(), c.expected);
        EXPECT_EQ(next->composition(), "");
    }
}

// An input method that counts a composition's formatting ranges in code points (ibus does)
// ends a range inside an emoji; the field widens every range to whole characters, so the
// composition is drawn as with ranges that were whole from the start.
TEST_F(NameFieldTest, CompositionFormatsCoverWholeCharacters)
{
    field->setFocus();
    QCoreApplication::processEvents();
    const QString preedit = QStringLiteral("あ😀い") + kFamily;
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QTextCharFormat selected;
    selected.setBackground(QColor(0x4a, 0x2c, 0x7d));
    selected.setForeground(Qt::white);
    using A = QInputMethodEvent::Attribute;
    auto drawn = [&](int selectedStart, int selectedLength, int underlineLength) {
        // The cursor hidden: no blink between the pictures.
        QInputMethodEvent event(preedit, {A(QInputMethodEvent::Cursor, 0, 0, QVariant()),
                                          A(QInputMethodEvent::TextFormat, 0, underlineLength, underline),
                                          A(QInputMethodEvent::TextFormat, selectedStart, selectedLength, selected)});
        QCoreApplication::sendEvent(field, &event);
        return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage whole = drawn(1, 2, int(preedit.size()));
    // Counted in code points: the selection ends in the smiley's middle, the underline inside
    // the family (seven code points of eight units).
    EXPECT_TRUE(drawn(1, 1, int(preedit.size()) - 1) == whole);
    // Starting inside the smiley: widened back to its start.
    EXPECT_TRUE(drawn(2, 1, int(preedit.size())) == whole);
    EXPECT_EQ(field->composition(), preedit);
    EXPECT_EQ(field->text(), "");
}
