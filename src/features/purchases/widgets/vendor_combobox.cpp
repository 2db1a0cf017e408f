/*
 * Combines a line edit with a suggestion list laid out beneath it. Typing and focus changes both
 * lead to showSuggestions(), which decides from the field's current text and focus whether the
 * list is visible. Choosing an entry writes it back to the field, which runs through that same
 * path before the list is closed.
 */
#include "features/purchases/widgets/vendor_combobox.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace corvanta {

VendorCombobox::VendorCombobox(QString text, QStringList vendorNames, const QString &hint,
                               QWidget *parent)
    : QWidget(parent)
    , _vendorNames(std::move(vendorNames))
    , _field(new QLineEdit(std::move(text)))
    , _panel(new QListWidget)
{
    setObjectName(QStringLiteral("vendorCombobox"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    _field->setObjectName(QStringLiteral("editVendor"));
    _field->setPlaceholderText(hint);
    _field->addAction(IconView::toIcon(AppIcons::localShipping, 18, QColor(AppColors::muted)),
                      QLineEdit::LeadingPosition);
    _field->installEventFilter(this);
    column->addWidget(_field);
    _panel->setObjectName(QStringLiteral("vendorSuggestions"));
    // A tap on a suggestion must not take the focus from the field before it is handled.
    _panel->setFocusPolicy(Qt::NoFocus);
    _panel->setMaximumHeight(kPanelMaxHeight);
    _panel->setTextElideMode(Qt::ElideRight);
    _panel->hide();
    column->addWidget(_panel);
    // Connected after the field got its initial text, so construction does not trigger
    // suggestions.
    connect(_field, &QLineEdit::textChanged, this, &VendorCombobox::showSuggestions);
    connect(_panel, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem *item) { select(item->text()); });
}

QString VendorCombobox::text() const
{
    return _field->text();
}

QStringList VendorCombobox::suggestions() const
{
    const QString typed = _field->text().toLower();
    QStringList found;
    for (const QString &name : _vendorNames) {
        // An empty text is contained in every name, which is how an empty field offers the whole
        // list.
        if (name.toLower().contains(typed))
            found.append(name);
    }
    return found;
}

bool VendorCombobox::isPanelShown() const
{
    // Asks for the panel's own hidden flag; isVisible() would also be false while the surrounding
    // window is not shown.
    return !_panel->isHidden();
}

bool VendorCombobox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        // Run after the focus has moved, so that the panel follows where it went.
        QMetaObject::invokeMethod(this, &VendorCombobox::showSuggestions, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void VendorCombobox::showSuggestions()
{
    const QStringList names = suggestions();
    const bool shown = _field->hasFocus() && !names.isEmpty();
    if (shown) {
        _panel->clear();
        _panel->addItems(names);
        // Needs the new items in place, since the height comes from the first row. Five rows of 20
        // with a frame of 1 give 102; twenty give 402, which is capped at 250 and scrolls.
        const int rows = _panel->sizeHintForRow(0) * int(names.size()) + 2 * _panel->frameWidth();
        _panel->setFixedHeight(std::min(rows, kPanelMaxHeight));
    }
    _panel->setVisible(shown);
}

void VendorCombobox::select(const QString &name)
{
    // When this changes the text, showSuggestions() runs at once and may clear the list, deleting
    // the clicked item. The name survives because the caller passes a copy of the item's text.
    _field->setText(name);
    _field->clearFocus();
    _panel->hide();
}

} // namespace corvanta
