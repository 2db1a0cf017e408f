/*
 * Lets the user type a cart discount as an amount or a percentage and keeps the field, the notes
 * and the cart in agreement. Typing and the mode toggle both end in `apply`, which turns the text
 * into an amount, hands it to the cart and reads back what the cart took. Changes made elsewhere
 * arrive through the cart's signal in `followCart`, which compares them with the cart id and
 * discount last seen here. The `_applying` flag keeps the two paths apart.
 */
#include "features/pos/widgets/cart_discount_block.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/sale_tax.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

// The keyboard hooks name their block, so that a block going away clears only its own.
struct CartDiscountBlock::FocusHook
{
    CartDiscountBlock *block;
    void operator()() const { block->focusField(); }
};

struct CartDiscountBlock::ToggleHook
{
    CartDiscountBlock *block;
    void operator()() const { block->toggleMode(); }
};

CartDiscountBlock::CartDiscountBlock(CartProvider &cart, PosKeyboard *keyboard,
                                     const Translator &translator, const FormatContext &format,
                                     Form form, QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _form(form)
    , _keyboard(keyboard)
    , _translator(translator)
    , _format(format)
{
    setObjectName(QStringLiteral("posDiscountBlock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    if (form != Form::menu) {
        // Stays null in the menu form, so code that touches the label has to check the form first,
        // as `showMode` does.
        _label = new ElidedLabel(
            form == Form::invoice ? translator.tr(QStringLiteral("pos.discount")) : QString());
        _label->setObjectName(QStringLiteral("posDiscountLabel"));
        if (form == Form::invoice) {
            _label->setFixedWidth(kInvoiceLabelWidth);
            _label->setProperty("invoiceLabel", true);
        }
        row->addWidget(_label, form == Form::side ? 1 : 0);
    }
    _toggle = new QToolButton;
    _toggle->setObjectName(QStringLiteral("posDiscountMode"));
    _toggle->setFixedSize(32, 32);
    _toggle->setFocusPolicy(Qt::NoFocus);
    _toggle->setCursor(Qt::PointingHandCursor);
    _toggle->setProperty("posStep", true);
    // A percent sign in one mode, the shop's currency symbol (not a dollar sign) in the other.
    _toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(_toggle, &QToolButton::clicked, this, &CartDiscountBlock::toggleMode);
    row->addWidget(_toggle);
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("posDiscountField"));
    _field->setPlaceholderText(QStringLiteral("0"));
    _field->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _field->setProperty("exceeds", false);
    if (form == Form::menu)
        _field->setFixedHeight(36);
    else
        _field->setFixedSize(form == Form::side ? kSideFieldWidth : kInvoiceFieldWidth, 36);
    // textEdited is sent for the user's edits but not for setText, so the texts this class writes
    // into the field do not come back through `apply`.
    connect(_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Digits with at most one point, or nothing: a letter, a sign, a comma or a second point
        // empties the field, and with it the discount.
        static const QRegularExpression valid(QStringLiteral("^\\d*\\.?\\d*$"));
        const QString kept = valid.match(text).hasMatch() ? text : QString();
        if (kept != text)
            _field->setText(kept);
        apply(kept);
    });
    // Once typing ends the field shows the amount the cart took (an amount above the subtotal
    // is cut to it).
    connect(_field, &QLineEdit::editingFinished, this, &CartDiscountBlock::showTruth);
    row->addWidget(_field, form == Form::menu ? 1 : 0);
    column->addLayout(row);
    // Given its parent at once because only the side form puts it in a layout. In the other forms
    // it remains a hidden child that the block still owns.
    _computed = new QLabel(this);
    _computed->setObjectName(QStringLiteral("posDiscountComputed"));
    _computed->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    _computed->setProperty("tone", QStringLiteral("error"));
    _computed->hide();
    // The inline rows keep their note to two lines.
    _notice = form == Form::side ? new QLabel : new ElidedLabel({}, 2);
    _notice->setWordWrap(form == Form::side);
    _notice->setObjectName(QStringLiteral("posDiscountNotice"));
    _notice->setProperty("exceeds", false);
    if (form == Form::invoice) {
        row->addWidget(_notice, 1);
    } else {
        _notice->setAlignment(form == Form::side ? Qt::AlignTrailing | Qt::AlignVCenter
                                                 : Qt::AlignLeading | Qt::AlignVCenter);
        column->addWidget(_notice);
    }
    // The side block's computed amount stands under the limit's note.
    if (form == Form::side)
        column->addWidget(_computed);

    if (_keyboard) {
        // The hooks are named types and not lambdas because std::function::target finds a stored
        // callable by its exact type, which the destructor needs.
        _keyboard->onFocusDiscount = FocusHook{this};
        _keyboard->onToggleDiscountMode = ToggleHook{this};
    }
    connect(&_cart, &CartProvider::changed, this, &CartDiscountBlock::followCart);
    // Records the cart's state before anything is shown, so that the first change signal is
    // compared with what the cart held at construction. A discount already there is shown as an
    // amount.
    _cartId = _cart.activeCartId();
    _applied = _cart.discount();
    _field->setText(flatDiscountText(_applied));
    showMode(DiscountMode::flat);
    refreshNotice();
}

CartDiscountBlock::~CartDiscountBlock()
{
    // The QPointer is null when the keyboard was destroyed first; there are no hooks left to clear
    // then.
    if (!_keyboard)
        return;
    // When another block has installed its own hook in the meantime, the stored pointer differs
    // and the hook stays. Clearing without this check would cut the newer block off from the
    // keyboard.
    if (const auto *hook = _keyboard->onFocusDiscount.target<FocusHook>();
        hook && hook->block == this)
        _keyboard->onFocusDiscount = nullptr;
    if (const auto *hook = _keyboard->onToggleDiscountMode.target<ToggleHook>();
        hook && hook->block == this)
        _keyboard->onToggleDiscountMode = nullptr;
}

void CartDiscountBlock::setLimit(int percent)
{
    _limit = std::clamp(percent, 0, 100);
    refreshNotice();
}

void CartDiscountBlock::focusField()
{
    _field->setFocus(Qt::ShortcutFocusReason);
    _field->selectAll();
}

void CartDiscountBlock::toggleMode()
{
    // The mode has to change before `apply`, which reads it. The same text then gets a new
    // meaning: with a subtotal of 200, a typed "10" goes from 10 off to 10 percent, which is 20
    // off.
    showMode(_mode == DiscountMode::flat ? DiscountMode::percent : DiscountMode::flat);
    apply(_field->text());
}

void CartDiscountBlock::showMode(DiscountMode mode)
{
    _mode = mode;
    const bool percent = _mode == DiscountMode::percent;
    const QString symbol = currencySymbol(_format.currency);
    _toggle->setIcon(percent ? IconView::toIcon(AppIcons::percent, 16, QColor(AppColors::primary))
                             : QIcon());
    _toggle->setText(percent ? QString() : symbol);
    setStyleState(_toggle, "selected", percent);
    const QString name = percent ? _translator.tr(QStringLiteral("pos.discountPercent"))
                                 : _translator.trParams(QStringLiteral("pos.discountFlat"),
                                                        {{QStringLiteral("symbol"), symbol}});
    _toggle->setToolTip(name);
    if (_form == Form::side)
        _label->setText(name);
}

void CartDiscountBlock::apply(const QString &text)
{
    // While this is set, `followCart` ignores the cart. A change signal sent from within
    // setDiscount would otherwise meet an outdated `_applied`, and the field would be rewritten as
    // a flat amount in the middle of typing.
    _applying = true;
    _cart.setDiscount(discountFromText(text, _mode, _cart.subtotal()));
    _applying = false;
    _applied = _cart.discount();
    _cartId = _cart.activeCartId();
    // A discount the cart could not take (nothing to discount yet) leaves no number behind.
    if (_applied == 0 && discountFromText(text, DiscountMode::flat, 0) > 0)
        _field->clear();
    refreshNotice();
}

void CartDiscountBlock::followCart()
{
    if (_applying)
        return;
    // Only another cart or another amount touches the field. A change of lines alone leaves text
    // and mode as they are, but still reaches `refreshNotice`, because the cap depends on the
    // subtotal.
    if (_cart.activeCartId() != _cartId || _cart.discount() != _applied) {
        _cartId = _cart.activeCartId();
        _applied = _cart.discount();
        if (_applied == 0) {
            // No discount: a number goes, the mode and a text that says nothing stay.
            if (discountFromText(_field->text(), DiscountMode::flat, 0) > 0)
                _field->clear();
        } else {
            // Set elsewhere: the field shows what the cart now carries, as an amount.
            showMode(DiscountMode::flat);
            _field->setText(flatDiscountText(_applied));
        }
    }
    refreshNotice();
}

void CartDiscountBlock::showTruth()
{
    // A percentage cannot be compared with the cart's amount, so in percent mode the field stays
    // as typed. In flat mode a text that already has the cart's value is not rewritten.
    if (_mode == DiscountMode::flat &&
        discountFromText(_field->text(), DiscountMode::flat, 0) != _cart.discount())
        _field->setText(flatDiscountText(_cart.discount()));
}

void CartDiscountBlock::refreshNotice()
{
    const double subtotal = _cart.subtotal();
    const double discount = _cart.discount();
    const bool exceeds = exceedsDiscountLimit(subtotal, discount, _limit);
    // Restyles only when the state flips. The field's property stands for the note's as well,
    // since both are set together.
    if (_field->property("exceeds").toBool() != exceeds) {
        setStyleState(_field, "exceeds", exceeds);
        setStyleState(_notice, "exceeds", exceeds);
    }
    const bool percent = _mode == DiscountMode::percent;
    _computed->setVisible(_form == Form::side && percent && discount > 0);
    if (percent)
        _computed->setText(u'\u2212' + formatMoney(discount, _format));
    _notice->setVisible(_limit < 100);
    // The hidden note keeps its old text; `setLimit` runs this method again, so the text is
    // renewed before a lower limit shows it.
    if (_limit >= 100)
        return;
    const QString limitText = QString::number(_limit);
    // A subtotal of 250 with a limit of 10 gives a cap of 25. A zero, negative or non-finite
    // subtotal gives 0.
    const double cap = std::isfinite(subtotal) && subtotal > 0 ? subtotal * _limit / 100 : 0;
    _notice->setText(
        exceeds ? _translator.trParams(QStringLiteral("pos.discountNeedsOwner"),
                                       {{QStringLiteral("percent"), limitText}})
                : _translator.trParams(QStringLiteral("pos.discountMax"),
                                       {{QStringLiteral("percent"), limitText},
                                        {QStringLiteral("amount"), formatMoney(cap, _format)}}));
}

} // namespace corvanta
