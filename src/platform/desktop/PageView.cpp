#include "PageView.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScroller>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "screens/ui/Button.h"
#include "screens/ui/KeyboardTrap.h"
#include "screens/ui/Style.h"

namespace platform {

PageView::PageView(QWidget* host, const QString& page, const QString& address) : QWidget(host)
{
    setObjectName(QStringLiteral("PageView"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::applyStyle(this);
    // Read as a dialog over the game by a screen reader.
    setProperty("accessibleRole", int(QAccessible::Dialog));
    setAccessibleName(QStringLiteral("ページ"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 16);
    layout->setSpacing(12);
    text_ = new QTextBrowser(this);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setOpenLinks(true);
    text_->setOpenExternalLinks(false); // nothing would open them: that is why this view is up
    text_->setStyleSheet(QStringLiteral("QTextBrowser { background: #2b2145; color: #fff8ec; font-size: 17px; }"));
    text_->document()->setDocumentMargin(14); // the text keeps off the panel's edges
    // A finger drags the page, as on a phone.
    QScroller::grabGesture(text_->viewport(), QScroller::TouchGesture);
    if (!page.isEmpty()) {
        text_->setSource(QUrl::fromLocalFile(page));
        text_->setAccessibleName(text_->documentTitle());
    } else {
        text_->setHtml(QStringLiteral("<h2>ブラウザを開けませんでした</h2><p>このアドレスをブラウザで開いてください。</p><p>%1</p>")
                           .arg(address.toHtmlEscaped()));
        text_->setAccessibleName(QStringLiteral("ブラウザを開けませんでした"));
        text_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    }
    layout->addWidget(text_, 1);
    close_ = ui::button(this, QStringLiteral("閉じる"), "primary");
    layout->addWidget(close_);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    new ui::KeyboardTrap(this);
    setGeometry(host->rect());
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    event->accept(); // the game below gets no keys
}

void PageView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PageView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), ui::colors::night); }

} // namespace platform
