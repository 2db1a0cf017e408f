/*
 * Shows one message at a time as a label laid over a window. Each call deletes the label it finds
 * by object name among the window's direct children, then makes a new one, which the window owns
 * and which places itself, follows resizes through an event filter and deletes itself by timer.
 */
#include "features/support/widgets/support_snack_bar.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace corvanta {

namespace {

constexpr int kShownMs = 4000;
constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;

// Keeps the message at the bottom centre while the window changes size.
class SnackBar : public QLabel
{
public:
    SnackBar(QWidget *window, const QString &text)
        : QLabel(text, window)
    {
        setObjectName(QStringLiteral("supportSnackBar"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->installEventFilter(this);
        QTimer::singleShot(kShownMs, this, &QObject::deleteLater);
        // The style sheet's padding counts in the height.
        ensurePolished();
        place();
        show();
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QLabel::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget *window = parentWidget();
        // A window 1000 wide gives 560, one 400 wide gives 368.
        const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
        // The wrapped text sets the height; sizeHint stands in when the label has no height for
        // this width.
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        setGeometry((window->width() - width) / 2, window->height() - height - kMargin, width,
                    height);
    }
};

} // namespace

void showSupportSnackBar(QWidget *context, const QString &text)
{
    if (!context)
        return;
    QWidget *window = context->window();
    // Deleting at once also drops the old label's pending timer and event filter.
    for (QLabel *shown : window->findChildren<QLabel *>(QStringLiteral("supportSnackBar"),
                                                        Qt::FindDirectChildrenOnly))
        delete shown;
    new SnackBar(window, text);
}

} // namespace corvanta
