/*
 * Builds the notice shown when a query has failed, as a card, a plain inline block or a banner.
 * The constructor words the failure first, then the variant picks the builder: the card and the
 * inline block share one, while the banner also sorts lost connections from other errors and
 * colours itself to match. Everything is built once from the options, and a retry click only runs
 * the owner's callback. Changed options therefore need a new widget.
 */
#include "core/widgets/query_error_state.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/stat_tone.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QString commonError(const Translator &translator)
{
    return translator.tr(QStringLiteral("common.error"));
}

// The caller's own message wins, then the wording of the exception, then the common error text,
// which also serves as the fallback handed to writeErrorMessage.
QString wordedText(const Translator &translator, const QueryErrorState::Options &options)
{
    if (options.message)
        return *options.message;
    // This check must come before the rethrow: std::rethrow_exception must not be given a null
    // pointer.
    if (!options.error)
        return commonError(translator);
    try {
        // An exception_ptr gives no direct access to its object, so it is thrown again here to be
        // caught by type.
        std::rethrow_exception(options.error);
    } catch (const std::exception &error) {
        return writeErrorMessage(translator, error, commonError(translator));
    } catch (...) {
        // Something thrown that does not derive from std::exception carries no text to read.
        return commonError(translator);
    }
}

// Only a failure of the HTTP client that got no answer counts as lost connection; a message of the
// caller's own always reads as an error.
bool isOfflineFailure(const QueryErrorState::Options &options)
{
    // With a message set, the exception is not looked at, even if it is a connection failure.
    if (options.message || !options.error)
        return false;
    try {
        std::rethrow_exception(options.error);
    } catch (const std::exception &error) {
        return isNoConnectionError(error);
    } catch (...) {
        return false;
    }
}

QLabel *wrappedLabel(const QString &text, const QString &objectName)
{
    QLabel *label = plainLabel(text, objectName);
    label->setWordWrap(true);
    return label;
}

IconView *alertIcon(int pixelSize, int badgeSize)
{
    auto *icon = new IconView(AppIcons::errorOutline, pixelSize, QColor(StatTone::rose.accent));
    icon->setBadge({QColor(StatTone::rose.surface), badgeSize, badgeSize / 2});
    return icon;
}

} // namespace

// The text is worded from the member, since the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so _options has to be declared before _text.
QueryErrorState::QueryErrorState(const Translator &translator, Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _text(wordedText(translator, _options))
{
    setObjectName(QStringLiteral("queryErrorState"));
    switch (_options.variant) {
    case QueryErrorVariant::page:
        buildBlock(translator, true);
        break;
    case QueryErrorVariant::inline_:
        buildBlock(translator, false);
        break;
    case QueryErrorVariant::banner:
        buildBanner(translator);
        break;
    }
}

// With `card`, the content sits in a framed child with wide margins and a large icon; without it,
// the content goes straight into this widget, smaller and muted.
void QueryErrorState::buildBlock(const Translator &translator, bool card)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *body = this;
    if (card) {
        auto *frame = new QFrame;
        frame->setObjectName(QStringLiteral("queryErrorCard"));
        frame->setProperty("card", true);
        outer->addWidget(frame);
        body = frame;
    }
    // A widget can have only one layout, so the inline block reuses the outer one, and its margins
    // of 0 are replaced below. The card's column belongs to the frame instead.
    auto *column = card ? new QVBoxLayout(body) : outer;
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(card ? 32 : 8, card ? 32 : 8, card ? 32 : 8, card ? 32 : 8);
    column->setSpacing(card ? 16 : 8);
    column->addWidget(card ? alertIcon(32, 64) : alertIcon(24, 24), 0, Qt::AlignHCenter);
    QLabel *text = wrappedLabel(_text, QStringLiteral("queryErrorText"));
    text->setAlignment(Qt::AlignCenter);
    text->setProperty("muted", !card);
    column->addWidget(text);
    column->addWidget(retryButton(translator, !card), 0, Qt::AlignHCenter);
}

QPushButton *QueryErrorState::retryButton(const Translator &translator, bool compact)
{
    auto *button = new QPushButton(translator.tr(QStringLiteral("connection.retry")));
    button->setObjectName(QStringLiteral("queryErrorRetry"));
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setProperty("compact", compact);
    button->setIcon(glyphIcon(AppIcons::refresh, QColor(AppColors::text), compact ? 16 : 18));
    // The callback is looked up at the moment of the click; without one, the button does nothing.
    connect(button, &QPushButton::clicked, this, [this] {
        if (_options.onRetry)
            _options.onRetry();
    });
    return button;
}

// Order matters here: the kind of failure decides the tone, and the tone decides the ink, icon,
// texts and style sheet that follow.
void QueryErrorState::buildBanner(const Translator &translator)
{
    _offline = isOfflineFailure(_options);
    const StatTone &tone = _offline ? StatTone::amber : StatTone::rose;
    // On a dark ground the tone gives way to white ink and tints of onPrimary, so an offline
    // banner differs from an error one by its icon and texts, not by these colours.
    const QColor ink = _options.onDark ? QColor(Qt::white) : QColor(tone.ink);

    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("queryErrorBanner"));
    frame->setProperty("offline", _offline);
    frame->setProperty("onDark", _options.onDark);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(12);
    auto *icon = new IconView(_offline ? AppIcons::wifiOff : AppIcons::errorOutline, 18, ink);
    QColor circle = _options.onDark ? withAlpha(AppColors::onPrimary, 51) : QColor(tone.accent);
    // On a light ground the circle is the tone's accent at 15 % opacity; the onDark colour already
    // has its alpha.
    if (!_options.onDark)
        circle.setAlphaF(0.15);
    icon->setBadge({circle, 32, 16});
    row->addWidget(icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Offline, two fixed texts take the place of the worded failure, which is not shown.
    if (_offline) {
        QLabel *title = wrappedLabel(translator.tr(QStringLiteral("connection.offlineTitle")),
                                     QStringLiteral("queryErrorTitle"));
        texts->addWidget(title);
        texts->addWidget(wrappedLabel(translator.tr(QStringLiteral("connection.offlineWait")),
                                      QStringLiteral("queryErrorDetail")));
        // Keeps _text equal to the headline on screen instead of the wording from the constructor.
        _text = title->text();
    } else {
        texts->addWidget(wrappedLabel(_text, QStringLiteral("queryErrorText")));
    }
    row->addLayout(texts, 1);

    auto *pill = new QPushButton(translator.tr(QStringLiteral("connection.retry")));
    pill->setObjectName(QStringLiteral("queryErrorRetryPill"));
    // While a retry is running, the pill shows the busy icon and is disabled, so a second click
    // cannot start another one.
    pill->setIcon(_options.retrying ? busyIcon(ink, 14) : glyphIcon(AppIcons::refresh, ink, 14));
    pill->setEnabled(!_options.retrying);
    connect(pill, &QPushButton::clicked, this, [this] {
        if (_options.onRetry)
            _options.onRetry();
    });
    row->addWidget(pill);

    // The banner's colours follow the failure, so they are set here rather than in the theme.
    const QColor fill =
        _options.onDark ? withAlpha(AppColors::onPrimary, 38) : QColor(tone.surface);
    // The pill's outline uses this colour too, as %2 appears twice in the style sheet.
    const QColor border =
        _options.onDark ? withAlpha(AppColors::onPrimary, 64) : QColor(tone.border);
    const QColor pillFill =
        _options.onDark ? withAlpha(AppColors::onPrimary, 51) : QColor(AppColors::surface);
    // Fill, border and pill are written as HexArgb because the plain name() drops the alpha. The
    // frame's rule is tied to its object name since QLabel is itself a QFrame: a bare QFrame rule
    // would give each label a border and a background too.
    frame->setStyleSheet(
        QStringLiteral("QFrame#queryErrorBanner { background: %1; border: 1px solid %2;"
                       " border-radius: 12px; }"
                       "QLabel { color: %3; background: transparent; }"
                       "QLabel#queryErrorTitle { font-weight: 700; }"
                       "QPushButton#queryErrorRetryPill { background: %4; color: %3;"
                       " border: 1px solid %2; border-radius: 14px; padding: 4px 12px; }")
            .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb), ink.name(),
                 pillFill.name(QColor::HexArgb)));
}

} // namespace corvanta
