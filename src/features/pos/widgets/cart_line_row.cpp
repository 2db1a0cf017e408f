#include "features/pos/widgets/cart_line_row.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/utils/money.h"
#include "core/utils/money_format.h"
#include "core/utils/units.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "features/pos/utils/cart_entry.h"
#include "features/pos/utils/smart_numpad_entry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QToolButton *squareButton(const QString &name, char16_t glyph, int side, QColor colour)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(IconView::toIcon(glyph, int(side * 0.43 + 0.5), colour));
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("posStep", true);
    return button;
}

double stepOf(const CartItem &item)
{
    return item.isLooseGood ? stepFor(item.unit) : 1;
}

} // namespace

CartLineRow::CartLineRow(const CartItem &item, CartLineForm form, const CartLineActions &actions,
                         const Translator &translator, const FormatContext &format, QWidget *parent)
    : CartLineView(parent)
    , _actions(actions)
    , _translator(translator)
    , _format(format)
    , _form(form)
{
    const bool wide = form == CartLineForm::wide;
    const bool ticket = form == CartLineForm::ticket;
    setObjectName(QStringLiteral("posCartLine_") + item.lineId);
    setProperty("posLine", true);
    setProperty("selected", false);
    setProperty("wide", wide);
    setProperty("ticket", ticket);

    _name = new QLabel;
    _name->setObjectName(QStringLiteral("posLineName"));
    _name->setTextFormat(Qt::PlainText);
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _detail = new QLabel;
    _detail->setObjectName(QStringLiteral("posLineDetail"));
    _detail->setTextFormat(Qt::RichText);
    _detail->setProperty("muted", true);
    _detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (wide) {
        _unitPrice = new QLabel;
        _unitPrice->setObjectName(QStringLiteral("posLineUnitPrice"));
        _unitPrice->setFixedWidth(84);
        _unitPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    const int side = wide ? 36 : ticket ? 24 : 28;
    const QString lineId = item.lineId;
    QToolButton *minus =
        squareButton(QStringLiteral("posLineMinus"), AppIcons::remove, side, AppColors::primary);
    minus->setAccessibleName(translator.tr(QStringLiteral("scan.decrease")));
    connect(minus, &QToolButton::clicked, this,
            [this, lineId] { _actions.stepDown(lineId, _item.quantity - stepOf(_item)); });
    _quantity = new QLabel;
    _quantity->setObjectName(QStringLiteral("posLineQuantity"));
    _quantity->setProperty("draft", false);
    _quantity->setAlignment(Qt::AlignCenter);
    _quantity->setMinimumWidth(32);
    _quantity->setCursor(Qt::PointingHandCursor);
    _quantity->installEventFilter(this);
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("posLineQuantityField"));
    _field->setFixedSize(48, 28);
    _field->setAlignment(Qt::AlignCenter);
    _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _field->hide();
    connect(_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString kept = leadingQuantity(text);
        if (kept != text)
            _field->setText(kept);
    });
    connect(_field, &QLineEdit::returnPressed, this, &CartLineRow::commit);
    connect(_field, &QLineEdit::editingFinished, this, &CartLineRow::commit);
    QToolButton *plus =
        squareButton(QStringLiteral("posLinePlus"), AppIcons::add, side, AppColors::primary);
    plus->setAccessibleName(translator.tr(QStringLiteral("scan.increase")));
    connect(plus, &QToolButton::clicked, this,
            [this, lineId] { _actions.setQuantity(lineId, _item.quantity + stepOf(_item)); });
    _total = new QLabel;
    _total->setObjectName(QStringLiteral("posLineAmount"));
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _total->setMinimumWidth(ticket ? 0 : 64);
    QToolButton *remove = squareButton(QStringLiteral("posLineRemove"),
                                       ticket ? AppIcons::close : AppIcons::deleteOutline,
                                       ticket ? 24 : 28, AppColors::rose);
    remove->setProperty("posStep", false);
    remove->setAutoRaise(true);
    remove->setAccessibleName(translator.tr(QStringLiteral("common.delete")));
    connect(remove, &QToolButton::clicked, this, [this, lineId] { _actions.remove(lineId); });

    _overstock = new QFrame;
    _overstock->setObjectName(QStringLiteral("posLineOverstock"));
    auto *notice = new QHBoxLayout(_overstock);
    notice->setContentsMargins(ticket ? 0 : 8, ticket ? 0 : 4, ticket ? 0 : 8, ticket ? 0 : 4);
    notice->addWidget(new IconView(AppIcons::warningAmber, 16, QColor(AppColors::warning)));
    _overstockText = new ElidedLabel;
    _overstockText->setObjectName(QStringLiteral("posLineOverstockText"));
    _overstockText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    notice->addWidget(_overstockText, 1);
    _fixStock = new QPushButton(translator.tr(QStringLiteral("pos.fixStock")));
    _fixStock->setObjectName(QStringLiteral("posLineFixStock"));
    _fixStock->setFlat(true);
    _fixStock->setCursor(Qt::PointingHandCursor);
    _fixStock->setFocusPolicy(Qt::NoFocus);
    connect(_fixStock, &QPushButton::clicked, this, [this] {
        if (_actions.fixStock && _item.productId)
            _actions.fixStock(*_item.productId);
    });
    notice->addWidget(_fixStock);
    _overstock->hide();

    if (ticket) {
        // A card of the dock's tape: the warning stands in the price line's place, the remove
        // mark in the top end corner.
        setFixedSize(kTicketWidth, kTicketHeight);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(10, 8, 6, 8);
        column->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->setSpacing(0);
        top->addWidget(_name, 1);
        top->addWidget(remove, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(_detail);
        column->addWidget(_overstock);
        column->addStretch(1);
        auto *bottom = new QHBoxLayout;
        bottom->setSpacing(4);
        auto *stepper = new QFrame;
        stepper->setObjectName(QStringLiteral("posTicketStepper"));
        auto *steps = new QHBoxLayout(stepper);
        steps->setContentsMargins(0, 0, 0, 0);
        steps->setSpacing(0);
        steps->addWidget(minus);
        steps->addWidget(_quantity);
        steps->addWidget(_field);
        steps->addWidget(plus);
        bottom->addWidget(stepper);
        bottom->addWidget(_total, 1);
        column->addLayout(bottom);
    } else {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(10, 6, 6, 6);
        column->setSpacing(4);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        column->addLayout(row);
        auto *info = new QVBoxLayout;
        info->setSpacing(0);
        info->addWidget(_name);
        info->addWidget(_detail);
        row->addLayout(info, 1);
        if (_unitPrice)
            row->addWidget(_unitPrice);
        row->addWidget(minus);
        row->addWidget(_quantity);
        row->addWidget(_field);
        row->addWidget(plus);
        row->addWidget(_total);
        row->addWidget(remove);
        column->addWidget(_overstock);
    }
    present(item, std::nullopt, false);
}

QString CartLineRow::unitName() const
{
    return unitLabel(_item.unit, _translator);
}

void CartLineRow::present(const CartItem &item, const std::optional<QString> &draft, bool selected)
{
    if (_hasItem && item == _item && draft == _draft && selected == _selected)
        return;
    const bool itemChanged = !_hasItem || !(item == _item);
    _item = item;
    _hasItem = true;
    if (draft != _draft) {
        _draft = draft;
        setStyleState(_quantity, "draft", draft.has_value());
    }
    if (selected != _selected) {
        _selected = selected;
        setStyleState(this, "selected", selected);
    }
    if (!_editing)
        _quantity->setText(draft ? (draft->isEmpty() ? QStringLiteral("\u2026") : *draft)
                                 : formatQuantity(item.quantity, _format));
    if (!itemChanged)
        return;
    const bool wide = _form == CartLineForm::wide;
    const bool promoted = item.originalUnitPrice.has_value();
    const QString promo = QColor(AppColors::rose).name();
    const QString price = formatMoney(item.unitPrice, _format).toHtmlEscaped();
    _name->setText(item.productName);
    if (wide) {
        _detail->setText(unitName().toHtmlEscaped());
        _unitPrice->setText(
            promoted ? QStringLiteral("<span style='color:%1'>%2</span>").arg(promo, price)
                     : price);
    } else {
        QString detail;
        if (promoted)
            detail = QStringLiteral("<s>%1</s> <b style='color:%2'>%3</b>")
                         .arg(formatMoney(*item.originalUnitPrice, _format).toHtmlEscaped(), promo,
                              price);
        else
            detail = price;
        // A ticket's stepper already shows the quantity: its price line names the unit alone.
        if (_form == CartLineForm::ticket)
            detail += QStringLiteral(" \u00b7 ") + unitName().toHtmlEscaped();
        else
            detail += QStringLiteral(" \u00d7 ") + formatQuantity(item.quantity, _format) + u' ' +
                      unitName().toHtmlEscaped();
        _detail->setText(detail);
    }
    _total->setText(formatMoney(toMoney(item.unitPrice * item.quantity), _format));
    const double over = item.overstock();
    _overstock->setVisible(over > 0);
    if (_form == CartLineForm::ticket) {
        _detail->setVisible(over <= 0);
        setStyleState(this, "overstock", over > 0);
    }
    if (over > 0) {
        _overstockText->setText(
            _translator.trParams(QStringLiteral("pos.foundAtCounter"),
                                 {{QStringLiteral("count"), formatQuantity(over, _format)},
                                  {QStringLiteral("unit"), unitName()}}));
        // A ticket has room for one of the two: the link when it can fix, else the message; the
        // whole message stays on the row's tooltip either way.
        _overstock->setToolTip(_overstockText->text());
        const bool fixable = _actions.fixStock && item.productId.has_value();
        _fixStock->setVisible(fixable);
        _overstockText->setVisible(_form != CartLineForm::ticket || !fixable);
    }
}

bool CartLineRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _quantity && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (_item.isLooseGood)
            _actions.editLoose(_item);
        else
            startEditing();
        return true;
    }
    return CartLineView::eventFilter(watched, event);
}

void CartLineRow::startEditing()
{
    _editing = true;
    _field->setText(formatJsNumber(_item.quantity));
    _quantity->hide();
    _field->show();
    _field->setFocus(Qt::MouseFocusReason);
    _field->selectAll();
}

void CartLineRow::commit()
{
    // Enter commits and ends editing, so the loss of focus that follows commits nothing more.
    if (!_editing)
        return;
    _editing = false;
    const std::optional<double> quantity = typedQuantity(_field->text());
    _field->hide();
    _quantity->show();
    _quantity->setText(formatQuantity(_item.quantity, _format));
    if (quantity)
        _actions.setQuantity(_item.lineId, *quantity);
}

} // namespace corvanta
