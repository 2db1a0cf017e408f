/*
 * Draws the supplier as one of two contents, a trigger or a card, and swaps them when the window
 * crosses a width limit. Pressing either one runs open(), which waits for the picker and passes
 * the picked name to the callback. The field does not change its own inputs after construction: a
 * new or cleared name shows up once the owner builds the field again. The balance appears as a
 * plain label on a narrow window and as a button leading to the supplier's page on a wide one.
 */
#include "features/purchases/widgets/supplier_field.h"

#include "core/i18n/translator.h"
#include "core/router/return_to_navigation.h"
#include "core/shop/money_format.h"
#include "core/shop/supplier_name.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/window_size.h"
#include "features/purchases/widgets/supplier_letter_tile.h"
#include "features/purchases/widgets/supplier_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The limit itself counts as wide: 640 gives the balance button, 639 the balance label.
constexpr int kSupplierFieldWideFrom = 640;

// Plain text keeps a name or phone holding markup characters from being read as rich text. Mouse
// events pass through the label, so a press on it reaches the button underneath.
QLabel *fieldText(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// The translator, format and router are kept as references and must outlive the field. The layout
// has to be set before build() runs, because build() adds its content to layout().
SupplierField::SupplierField(const Translator &translator, const FormatContext &format,
                             Router &router, Inputs inputs,
                             std::function<void(const QString &)> setName, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _format(format)
    , _router(router)
    , _inputs(std::move(inputs))
    , _setName(std::move(setName))
    , _window(new WindowSize(this, [this](QSize size) { build(size.width()); }))
{
    setObjectName(QStringLiteral("supplierField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build(_window->width());
}

void SupplierField::build(int windowWidth)
{
    // A resize redraws only when it crosses the limit: 700 to 800 keeps the content, 700 to 600
    // replaces it. The first call has no content yet and therefore always builds.
    const bool wide = windowWidth >= kSupplierFieldWideFrom;
    if (_content && _builtWide == wide)
        return;
    _builtWide = wide;
    // Deleting the old content also takes it out of the layout, so one content is there at a time.
    // On the first build the pointer is null and the delete does nothing.
    delete _content;
    // The cleaned name decides, so a name that cleans to nothing shows the trigger instead of a
    // blank card.
    _content =
        cleanSupplierName(_inputs.vendorName).isEmpty() ? emptyTrigger() : selectedCard(wide);
    layout()->addWidget(_content);
}

QCoro::Task<> SupplierField::open()
{
    // The form may draw this field afresh while the picker is open: the choice still reaches it.
    const std::function<void(const QString &)> setName = _setName;
    // The rows are built from the inputs before the wait. After the wait no member may be used,
    // since the field can be gone by then.
    QList<SupplierPickerRow> rows = supplierPickerRows(_inputs.suppliers, _inputs.vendorNames);
    const std::optional<QString> chosen = co_await SupplierPicker::pick(
        this, _translator, _format, std::move(rows), _inputs.vendorName);
    // No value means the picker was closed without a choice, and the current name stays as it is.
    if (chosen)
        setName(*chosen);
}

QWidget *SupplierField::emptyTrigger()
{
    auto *trigger = new QPushButton;
    trigger->setObjectName(QStringLiteral("supplierFieldChoose"));
    trigger->setProperty("supplierFieldBox", true);
    trigger->setCursor(Qt::PointingHandCursor);
    trigger->setMinimumHeight(56);
    auto *row = new QHBoxLayout(trigger);
    row->setContentsMargins(16, 8, 16, 8);
    auto *icon = new IconView(AppIcons::localShipping, 20, QColor(AppColors::muted), trigger);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    QLabel *text = fieldText(QStringLiteral("supplierFieldPrompt"),
                             _translator.tr(QStringLiteral("purchases.chooseSupplier")));
    text->setProperty("muted", true);
    row->addWidget(text, 1);
    auto *chevron = new IconView(AppIcons::chevronRight, 18, QColor(AppColors::muted), trigger);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    // A QCoro task starts at once, so the picker runs to its end although the returned task is
    // dropped here.
    connect(trigger, &QPushButton::clicked, this, [this] { open(); });
    return trigger;
}

// No matched supplier, a zero and a negative balance all read as settled. An outstanding of 120
// gives the owed label, a space and the formatted total.
QString SupplierField::balanceText() const
{
    const double owed = _inputs.matched ? _inputs.matched->outstanding : 0;
    return owed > 0 ? _translator.tr(QStringLiteral("suppliers.owed")) + u' ' +
                          formatTotal(owed, _format)
                    : _translator.tr(QStringLiteral("suppliers.settled"));
}

// The match decides the second line and whether there is a balance; the width decides where the
// balance goes. The name area is one large button that opens the picker, with the balance button
// and the clear button beside it.
QWidget *SupplierField::selectedCard(bool wide)
{
    const std::optional<Supplier> &matched = _inputs.matched;
    const bool owes = matched && matched->outstanding > 0;
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("supplierFieldCard"));
    card->setProperty("supplierFieldBox", true);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(12);

    const QString shown = cleanSupplierName(_inputs.vendorName);
    auto *change = new QPushButton;
    change->setObjectName(QStringLiteral("supplierFieldChange"));
    change->setProperty("supplierFieldIdentity", true);
    change->setToolTip(_translator.tr(QStringLiteral("purchases.changeSupplier")));
    change->setCursor(Qt::PointingHandCursor);
    change->setMinimumHeight(44);
    auto *identity = new QHBoxLayout(change);
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(12);
    identity->addWidget(new SupplierLetterTile(shown, owes, 40, change));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *name = new ElidedLabel(shown, 1, change);
    name->setObjectName(QStringLiteral("supplierFieldName"));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    lines->addWidget(name);
    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    if (!matched) {
        QLabel *tag = fieldText(QStringLiteral("supplierFieldNewTag"),
                                _translator.tr(QStringLiteral("purchases.newSupplierTag")));
        second->addWidget(tag);
    } else {
        // The phone is preferred; a missing or empty one gives way to the number of purchases.
        const bool hasPhone = matched->phone && !matched->phone->isEmpty();
        QLabel *detail = fieldText(
            QStringLiteral("supplierFieldDetail"),
            hasPhone
                ? *matched->phone
                : _translator.trParams(QStringLiteral("suppliers.purchaseCount"),
                                       {{QStringLiteral("count"),
                                         formatNumber(double(matched->purchaseCount), _format)}}));
        detail->setProperty("muted", true);
        // A phone number reads left to right even when the interface runs right to left.
        if (hasPhone)
            detail->setLayoutDirection(Qt::LeftToRight);
        second->addWidget(detail);
        // This label lets the mouse through, so pressing the balance on a narrow window opens the
        // picker like the rest of the name area.
        if (!wide) {
            QLabel *balance = fieldText(QStringLiteral("supplierFieldBalance"), balanceText());
            balance->setProperty("owes", owes);
            second->addWidget(balance);
        }
    }
    second->addStretch(1);
    lines->addLayout(second);
    identity->addLayout(lines, 1);
    connect(change, &QPushButton::clicked, this, [this] { open(); });
    row->addWidget(change, 1);

    if (wide && matched) {
        auto *chip = new QPushButton(balanceText());
        chip->setObjectName(QStringLiteral("supplierFieldBalanceChip"));
        chip->setProperty("supplierBalanceChip", true);
        chip->setProperty("owes", owes);
        chip->setCursor(Qt::PointingHandCursor);
        // The route is worked out now and copied into the handler, so the click does not depend on
        // the matched supplier still being set.
        const QString target = QStringLiteral("/suppliers/") + matched->id;
        connect(chip, &QPushButton::clicked, this,
                [this, target] { ReturnToNavigation::goWithReturn(_router, target); });
        row->addWidget(chip);
    }
    auto *clear = new QToolButton;
    clear->setObjectName(QStringLiteral("supplierFieldClear"));
    clear->setToolTip(_translator.tr(QStringLiteral("purchases.selectNone")));
    clear->setAccessibleName(clear->toolTip());
    clear->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), 18));
    clear->setFixedSize(32, 32);
    // An empty name stands for no supplier. The card stays as drawn until the owner reacts to the
    // call.
    connect(clear, &QToolButton::clicked, this, [this] { _setName(QString()); });
    row->addWidget(clear);
    return card;
}

} // namespace corvanta
