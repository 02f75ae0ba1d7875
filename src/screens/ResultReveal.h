#pragma once
#include <QLabel>
#include <QList>
#include <QPointer>

#include "ResultPresenter.h"
#include "engine/Component.h"
#include "screens/ui/FadeBox.h"
#include "screens/ui/Image.h"

// The result's headline (the two words, which was the wolves', the wolves' names) and the
// short sequence in which it and the rows come in, with a sting; a tap shows all at once.
class ResultReveal : public engine::Component {
    Q_OBJECT
public:
    struct Parts {
        ui::Image* headline = nullptr;
        QLabel* wolfWord = nullptr;
        QLabel* citizenWord = nullptr;
        QLabel* wolfReading = nullptr;   // the words' readings, shown above them
        QLabel* citizenReading = nullptr;
        ui::FadeBox* wolves = nullptr;   // the line with the wolves' names
        QLabel* wolfNames = nullptr;
    };
    // The whole sequence, whatever the number of rows, ends by this time.
    static constexpr double HeadlineSeconds = 0.3;
    static constexpr double WolvesAt = 0.25;
    static constexpr double RowsAt = 0.45;
    static constexpr double RowsSpread = 0.9;
    static constexpr double FadeSeconds = 0.2;
    static constexpr double TotalSeconds = RowsAt + RowsSpread + FadeSeconds;

    ResultReveal(ResultView* view, const Parts& parts);
    bool IsPlaying() const { return playing; }
    void Skip();

protected:
    void awake() override;
    void update() override;
    void onDisable() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillHeadline();
    // The rows gathered and the opening picture set.
    void stage();
    void begin();
    void show(double t);
    void finish();

    QPointer<ResultView> view;
    Parts parts;
    QList<QPointer<QWidget>> rows;
    double elapsed = 0;
    bool playing = false;
};
