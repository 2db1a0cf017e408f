/*
 * Builds one toast's card and starts its lifetime timer at once. The timeout and the close button
 * both lead to close(), which does not remove the card but emits closeRequested() with the toast's
 * number, leaving the removal to whoever listens. Only the close button's label follows a language
 * change; the message and description stay as they were given.
 */
#include "core/widgets/toast_card.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace corvanta {

namespace {

constexpr int kToastIconSize = 20;
constexpr int kToastPadding = 14;
constexpr int kSpacing = 10;

struct Kind
{
    const char *name; // the style sheet's `kind`, which sets the colours
    char16_t glyph;
};

// There is no default case, so a compiler can warn when a new toast type is not handled. Info
// leaves the switch and shares the final return, which also covers a value outside the enum.
Kind kindOf(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return {"success", AppIcons::checkCircle};
    case ToastType::error:
        return {"error", AppIcons::errorOutline};
    case ToastType::info:
        break;
    }
    return {"info", AppIcons::info};
}

QLabel *messageLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText); // messages may carry the server's words or names
    label->setWordWrap(true);
    return label;
}

} // namespace

ToastCard::ToastCard(const ToastData &toast, QWidget *parent)
    : QFrame(parent)
    , _seq(toast.seq)
    , _closeButton(new QToolButton(this))
{
    const Kind kind = kindOf(toast.type);
    setObjectName(QStringLiteral("toastCard"));
    // Set while the card is being built, because Qt does not restyle a widget by itself when a
    // property used in a style sheet selector changes later.
    setProperty("kind", QString::fromLatin1(kind.name));
    setProperty("seq", toast.seq);

    auto *icon = new IconView(kind.glyph, kToastIconSize, this);
    icon->setObjectName(QStringLiteral("toastIcon"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(messageLabel(QStringLiteral("toastMessage"), toast.message, this));
    if (toast.description)
        texts->addWidget(
            messageLabel(QStringLiteral("toastDescription"), *toast.description, this));

    _closeButton->setObjectName(QStringLiteral("toastClose"));
    _closeButton->setText(QString(QChar(AppIcons::close)));
    _closeButton->setCursor(Qt::PointingHandCursor);
    connect(_closeButton, &QToolButton::clicked, this, &ToastCard::close);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kToastPadding, kToastPadding, kToastPadding, kToastPadding);
    row->setSpacing(kSpacing);
    // Top alignment keeps the icon and the close button level with the first line when the message
    // wraps, and the stretch gives the texts all spare width.
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(_closeButton, 0, Qt::AlignTop);

    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &ToastCard::close);
    _timer.start(kLifetimeMs);
    retranslate();
}

// Stopping the timer keeps a card closed by hand after one second from asking again when its four
// seconds are up.
void ToastCard::close()
{
    // Motion is off, so the card leaves without an exit animation.
    _timer.stop();
    Q_EMIT closeRequested(_seq);
}

void ToastCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void ToastCard::retranslate()
{
    const QString label = Translator::trOf(this, QStringLiteral("common.close"));
    // The button's text is a single icon glyph, so screen readers need this name to have a word to
    // read.
    _closeButton->setAccessibleName(label);
    _closeButton->setToolTip(label);
}

} // namespace corvanta
