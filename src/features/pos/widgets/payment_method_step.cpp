/*
 * Builds one button per tender code from the checkout state and turns a click or a key press into
 * a selectMethod() call. The constructor routes each button's events through this widget, so
 * eventFilter() can move the focus with Up and Down while the buttons keep handling the other
 * keys. The button matching the state's current method is remembered along the way, and
 * firstField() hands it to the dialog, which gives it the focus. The tender list and the chosen
 * method are read once, at construction.
 */
#include "features/pos/widgets/payment_method_step.h"

#include "core/i18n/translator.h"
#include "core/shop/tenders.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/payment_modal_provider.h"
#include "features/pos/widgets/payment_controls.h"
#include "features/pos/widgets/payment_total_header.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kBadgeSize = 40;

// The tender's logo when the assets hold one, else its icon, on the tender's light colour.
QWidget *tenderBadge(const TenderVisual &visual, QWidget *parent)
{
    // A logo path that is set but missing from the resources falls through to the icon, so such a
    // tender still gets a badge instead of a blank label.
    const QString logo = visual.logoPath ? QStringLiteral(":/") + *visual.logoPath : QString();
    if (!logo.isEmpty() && QFile::exists(logo)) {
        auto *image = new QLabel(parent);
        image->setFixedSize(kBadgeSize, kBadgeSize);
        image->setPixmap(
            QPixmap(logo).scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return image;
    }
    auto *icon = new IconView(char16_t(visual.icon), 22, QColor(visual.colors.foreground), parent);
    icon->setBadge({QColor(visual.colors.background), kBadgeSize, 10});
    return icon;
}

QPushButton *methodButton(const QString &code, const Translator &translator, QWidget *parent)
{
    const TenderVisual visual = tenderVisual(code);
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("paymentMethod_") + code);
    button->setProperty("paymentMethodButton", true);
    // Enter takes the tender whose button has the focus.
    button->setAutoDefault(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(60);
    auto *label = new QLabel(translator.tr(visual.labelKey), button);
    label->setObjectName(QStringLiteral("paymentMethodLabel"));
    // Mouse events pass through the label and the badge to the button beneath, so the whole row
    // acts as one click target.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget *badge = tenderBadge(visual, button);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(badge);
    row->addWidget(label, 1);
    return button;
}

} // namespace

PaymentMethodStep::PaymentMethodStep(PaymentModalProvider &state, const Translator &translator,
                                     const FormatContext &format, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paymentMethodStep"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new PaymentTotalHeader(state.cart(), translator, format, true, this));
    column->addSpacing(12);
    column->addWidget(fieldLabel(translator.tr(QStringLiteral("payment.method")).toUpper(), this));
    for (const QString &code : state.methods()) {
        QPushButton *button = methodButton(code, translator, this);
        // The code is captured by value because the loop's reference is gone by the time a click
        // arrives.
        connect(button, &QPushButton::clicked, &state,
                [&state, code] { state.selectMethod(code); });
        button->installEventFilter(this);
        column->addWidget(button);
        _buttons.append(button);
        if (code == state.method())
            _chosen = button;
    }
}

QWidget *PaymentMethodStep::firstField() const
{
    // value(0) gives null for an empty list, so with no tenders the caller gets no field rather
    // than an out-of-range access.
    return _chosen ? _chosen : _buttons.value(0);
}

bool PaymentMethodStep::eventFilter(QObject *watched, QEvent *event)
{
    // Anything that is not a button casts to null, which is not in the list, so the index is -1
    // and the base class handles the event.
    const qsizetype at = _buttons.indexOf(qobject_cast<QPushButton *>(watched));
    if (at < 0 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    // The focus stops at either end instead of wrapping: with three buttons, Down on index 2 gives
    // min(3, 2) = 2, and Up on index 0 gives max(-1, 0) = 0.
    const qsizetype next = key == Qt::Key_Down ? std::min(at + 1, _buttons.size() - 1)
                                               : std::max<qsizetype>(at - 1, 0);
    _buttons.at(next)->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The key is consumed even at the ends, so the button's own arrow-key navigation does not move
    // the focus a second time.
    return true;
}

} // namespace corvanta
