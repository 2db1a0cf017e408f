/*
 * Shows the state of a bulk payment choice and passes the user's clicks on as signals; it holds no
 * selection of its own. The widgets are made once in the constructor, setState fills in their
 * texts and setWide moves them between two arrangements through arrange.
 */
#include "features/purchases/widgets/bulk_pay_bar.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

BulkPayBar::BulkPayBar(const Translator &translator, QWidget *parent)
    : QFrame(parent)
    , _translator(translator)
    , _text(new QWidget(this))
    , _count(new QLabel)
    , _total(new QLabel)
    , _toggleAll(new QPushButton)
    , _pay(new QPushButton)
    , _cancel(new QToolButton)
{
    setObjectName(QStringLiteral("purchasesBulkPayBar"));
    // These dynamic properties and object names are set before the bar is first shown, and
    // setState never changes them.
    setProperty("bulkPayBar", true);
    _count->setObjectName(QStringLiteral("purchasesBulkPayCount"));
    _count->setProperty("textStyle", QStringLiteral("titleSmall"));
    _total->setObjectName(QStringLiteral("purchasesBulkPayTotal"));
    _total->setProperty("tone", QStringLiteral("success"));
    _toggleAll->setObjectName(QStringLiteral("purchasesSelectAll"));
    _toggleAll->setProperty("variant", QStringLiteral("outlined"));
    _pay->setObjectName(QStringLiteral("purchasesPaySelected"));
    _pay->setProperty("variant", QStringLiteral("bulkPay"));
    _cancel->setObjectName(QStringLiteral("purchasesCancelSelect"));
    _cancel->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), 20));
    _cancel->setFixedSize(40, 40);
    for (QPushButton *button : {_toggleAll, _pay})
        button->setCursor(Qt::PointingHandCursor);
    connect(_toggleAll, &QPushButton::clicked, this, &BulkPayBar::toggleAllRequested);
    connect(_pay, &QPushButton::clicked, this, &BulkPayBar::payRequested);
    connect(_cancel, &QToolButton::clicked, this, &BulkPayBar::cancelRequested);
    auto *lines = new QVBoxLayout(_text);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(_count);
    lines->addWidget(_total);
    // The buttons were made without a parent; placing them in the bar's layout makes them its
    // children. _wide starts as true, so this first arrangement is the one-row form.
    arrange();
}

void BulkPayBar::setState(const State &state)
{
    // In the language of the moment: the bar outlives the page's rebuilds.
    _pay->setText(_translator.tr(QStringLiteral("purchases.markPaid")));
    _cancel->setToolTip(_translator.tr(QStringLiteral("common.cancel")));
    // The button shows only an icon, so its tooltip text doubles as the name for screen readers.
    _cancel->setAccessibleName(_cancel->toolTip());
    _count->setText(state.countText);
    _total->setText(state.totalText);
    _toggleAll->setText(_translator.tr(state.allChosen ? QStringLiteral("purchases.selectNone")
                                                       : QStringLiteral("purchases.selectAll")));
    // Disabled while a payment runs, even if canPay holds, so a second click cannot emit
    // payRequested again. The other two buttons stay usable.
    _pay->setEnabled(state.canPay && !state.paying);
    _pay->setIcon(state.paying ? busyIcon(QColor(AppColors::onPrimary), 18)
                               : glyphIcon(AppIcons::check, QColor(AppColors::onPrimary), 18));
}

void BulkPayBar::setWide(bool wide)
{
    // Repeated calls for the same width class cost nothing; the layout is rebuilt only on a
    // change.
    if (wide == _wide)
        return;
    // Set before arrange, which reads it to pick the form.
    _wide = wide;
    arrange();
}

void BulkPayBar::arrange()
{
    // The widgets stay; only their places change.
    delete layout();
    // A widget takes no second layout while it has one, so the old one had to go first. Deleting
    // it also removes the nested button row, but not the widgets, which belong to the bar.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->addWidget(_text, 0, 0);
    if (_wide) {
        grid->addWidget(_toggleAll, 0, 1);
        grid->addWidget(_pay, 0, 2);
        grid->addWidget(_cancel, 0, 3);
        return;
    }
    grid->addWidget(_cancel, 0, 1, Qt::AlignTrailing | Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(_toggleAll, 1);
    buttons->addWidget(_pay, 1);
    // Second row, spanning both columns, so the two buttons share the full width equally.
    grid->addLayout(buttons, 1, 0, 1, 2);
}

} // namespace corvanta
