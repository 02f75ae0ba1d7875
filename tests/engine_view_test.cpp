/*
 * Checks that a view finds its controls by object name in the widget tree below the object it is
 * added to, and that a mismatched layout is refused at that moment. Each test builds widgets under
 * a fresh Panel and Card, then adds the view, because the layout must be complete before
 * addComponent runs. The accessors are read afterwards and compared with the widgets built.
 */
#include <QLabel>
#include <QPushButton>

#include "TestRun.h"
#include "engine/View.h"

namespace {

class PairView : public engine::View {
    Q_OBJECT
public:
    // Asks for the base class, so the QPushButton built by the tests satisfies it.
    Q_INVOKABLE QAbstractButton* GoButton() const { return get<QAbstractButton>(u"GoButton"); }
    Q_INVOKABLE QLabel* CountText() const { return get<QLabel>(u"CountText"); }
};

// A list row's own view, with a control of the same name as the screen's.
class RowView : public engine::View {
    Q_OBJECT
public:
    Q_INVOKABLE QLabel* CountText() const { return get<QLabel>(u"CountText"); }
};

template <class W>
W* make(QWidget* parent, const char* name)
{
    // The Qt parent owns the widget; the object name set next is what the views look up.
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

class ViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Engine::registerScene("Empty", [](QWidget*) {});
        e().loadSceneNow("Empty");
        panel = make<QWidget>(e().sceneRoot(), "Panel");
        inner = make<QWidget>(panel, "Card");
    }
    QWidget* panel = nullptr;
    QWidget* inner = nullptr;
};

} // namespace

TEST_F(ViewTest, FindsEachControlBelowItsObjectByTheAccessorsName)
{
    // GoButton lies two levels below Panel and CountText one, so the lookup has to descend.
    auto* go = make<QPushButton>(inner, "GoButton");
    auto* count = make<QLabel>(panel, "CountText");
    auto* view = engine::addComponent<PairView>(panel);

    EXPECT_EQ(view->GoButton(), go);
    EXPECT_EQ(view->CountText(), count);
    // Tools see the controls in the order the accessors are declared.
    const QList<QPair<QString, QObject*>> expected = {{"GoButton", go}, {"CountText", count}};
    EXPECT_EQ(view->controls(), expected);
    EXPECT_EQ(view->control("CountText"), count);
    // Names match whole: a prefix of CountText finds nothing.
    EXPECT_EQ(view->control("Count"), nullptr);
    // A control the layout has since destroyed reads as null, never as a dangling pointer.
    delete count;
    EXPECT_EQ(view->CountText(), nullptr);
}

TEST_F(ViewTest, ALayoutThatDoesNotMatchTheViewFailsWhenTheViewIsAdded)
{
    const struct {
        const char* name;
        std::function<void(QWidget*)> build;
        const char* message;
    } cases[] = {
        {"missing", [](QWidget*) {}, "PairView on Panel: the layout has no control named CountText"},
        {"named twice", [](QWidget* in) { make<QLabel>(in, "CountText"); make<QLabel>(in, "CountText"); },
         "PairView on Panel: the layout names 2 controls CountText"},
        {"of another type", [](QWidget* in) { make<QPushButton>(in, "CountText"); },
         "PairView on Panel: CountText is a QPushButton, not a QLabel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qDeleteAll(inner->children());
        // Present in each case, so CountText is the only mismatch the error can report.
        make<QPushButton>(inner, "GoButton");
        c.build(inner);
        try {
            engine::addComponent<PairView>(panel);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // A refused view must not stay attached; the next case adds to the same panel.
        EXPECT_EQ(engine::getComponent<PairView>(panel), nullptr);
    }
}

TEST_F(ViewTest, ARowsControlsAreTheRowsOwn)
{
    auto* count = make<QLabel>(inner, "CountText");
    make<QPushButton>(inner, "GoButton");
    // Row lies inside Panel, so two labels named CountText are below PairView's object. They don't
    // count as "2 controls" because Row has its own view, added before PairView checks the layout.
    auto* row = make<QWidget>(inner, "Row");
    auto* rowCount = make<QLabel>(row, "CountText");
    auto* rowView = engine::addComponent<RowView>(row);

    auto* view = engine::addComponent<PairView>(panel);
    EXPECT_EQ(view->CountText(), count);
    EXPECT_EQ(rowView->CountText(), rowCount);
}

#include "engine_view_test.moc"
