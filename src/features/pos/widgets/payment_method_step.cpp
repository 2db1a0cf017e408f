#include "features/pos/widgets/payment_method_step.h"

#include "core/i18n/translator.h"
#include "core/shop/tenders.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/payment_modal_provider.h"
#include "features/pos/widgets/payment_controls.h"
#include "features/pos/widgets/payment_total_header.h"

#include <QFile>
#include <QHBoxLayout>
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
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(60);
    auto *label = new QLabel(translator.tr(visual.labelKey), button);
    label->setObjectName(QStringLiteral("paymentMethodLabel"));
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
        connect(button, &QPushButton::clicked, &state,
                [&state, code] { state.selectMethod(code); });
        column->addWidget(button);
    }
}

} // namespace corvanta
