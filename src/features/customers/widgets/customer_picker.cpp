/*
 * Offers a search box over a scrolling list of customers and reports the one that is clicked.
 * Typing goes through a delay to the provider's search; the provider's changed signal then redraws
 * the list from its state. The picker keeps no results of its own, so results() and isLoading()
 * read straight from the provider. Every redraw discards the old rows and builds new ones.
 */
#include "features/customers/widgets/customer_picker.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/customers/providers/customer_search_provider.h"
#include "features/customers/widgets/customer_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Taking an item out of a layout deletes neither it nor its widget, so both are deleted here. A
// stretch item has no widget, and deleting the null pointer does nothing.
void clearRows(QVBoxLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

CustomerPicker::CustomerPicker(ApiClient &client, const Translator &translator,
                               const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _provider(new CustomerSearchProvider(client, this))
    , _translator(translator)
    , _format(format)
    , _input(new QLineEdit(this))
{
    setObjectName(QStringLiteral("customerPicker"));
    _input->setObjectName(QStringLiteral("customerPickerSearch"));
    _input->setPlaceholderText(translator.tr(QStringLiteral("customers.search")));
    _input->addAction(IconView::toIcon(AppIcons::search, 18, QColor(AppColors::muted)),
                      QLineEdit::LeadingPosition);
    // textEdited fires for the user's typing but not for setText(), so text set from code starts
    // no search.
    connect(_input, &QLineEdit::textEdited, this, &CustomerPicker::onEdited);

    auto *list = new QWidget;
    _rows = new QVBoxLayout(list);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(6);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("customerPickerList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(kMaxListHeight);
    scroll->setMinimumHeight(160);
    scroll->setWidget(list);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(_input);
    column->addWidget(scroll);
    // Connected before the first search, so that no change the search signals is missed.
    connect(_provider, &CustomerSearchProvider::changed, this, &CustomerPicker::onChanged);
    // search() catches everything itself.
    _provider->search(QString());
}

const QList<Customer> &CustomerPicker::results() const
{
    return _provider->results();
}

bool CustomerPicker::isLoading() const
{
    return _provider->isLoading();
}

void CustomerPicker::onEdited()
{
    _delay.run([this] {
        // Read when the delayed call runs and not when the key was pressed, so the search uses
        // what the box holds by then.
        const QString text = _input->text().trimmed();
        // Text that is too short searches for the empty string, as the constructor does, so
        // deleting characters returns to the opening list.
        _provider->search(text.size() < kMinSearchLength ? QString() : text);
    });
}

// Draws first and signals afterwards, so whoever hears resultsShown finds the new rows in place. A
// change that only starts loading draws the ring and sends no signal.
void CustomerPicker::onChanged()
{
    render();
    if (!_provider->isLoading())
        Q_EMIT resultsShown();
}

// Shows one of three things: a ring while loading, a label when nothing was found, or one button
// per customer. Loading is tested first, so an empty list is not reported as no match while a
// search is still running.
void CustomerPicker::render()
{
    clearRows(_rows);
    if (_provider->isLoading()) {
        _rows->addWidget(new ProgressRing(28, 3, QColor(AppColors::primary)), 0, Qt::AlignHCenter);
        _rows->addStretch();
        return;
    }
    const QList<Customer> &results = _provider->results();
    if (results.isEmpty()) {
        auto *none = new QLabel(_translator.tr(QStringLiteral("customers.empty_title")));
        none->setObjectName(QStringLiteral("customerPickerEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setProperty("muted", true);
        _rows->addWidget(none);
        _rows->addStretch();
        return;
    }
    for (const Customer &customer : results) {
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("customerPickerRow"));
        row->setProperty("customerId", customer.id);
        row->setCursor(Qt::PointingHandCursor);
        row->setFixedHeight(56);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 6, 10, 6);
        line->setSpacing(10);
        const QString initial = firstGraphemeUpper(customer.name);
        // A name that yields no initial, such as an empty one, still gets a visible avatar.
        auto *avatar = new QLabel(initial.isEmpty() ? QStringLiteral("?") : initial);
        avatar->setObjectName(QStringLiteral("customerAvatar"));
        avatar->setTextFormat(Qt::PlainText);
        avatar->setProperty("balance", CustomerRow::balanceKind(customer.totalDue));
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setFixedSize(36, 36);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *name = new QLabel(customer.name);
        name->setObjectName(QStringLiteral("customerName"));
        // Names are typed in by people; as plain text, a name containing "<b>" shows those
        // characters instead of being formatted.
        name->setTextFormat(Qt::PlainText);
        auto *due = new QLabel(formatTotal(customer.totalDue, _format));
        due->setObjectName(QStringLiteral("customerDue"));
        due->setTextFormat(Qt::PlainText);
        due->setProperty("balance", CustomerRow::balanceKind(customer.totalDue));
        texts->addWidget(name);
        texts->addWidget(due);
        line->addWidget(avatar);
        line->addLayout(texts, 1);
        line->addWidget(new IconView(AppIcons::chevronRight, 18, QColor(AppColors::faint)));
        // The customer is captured by value because the loop variable refers into the provider's
        // list, which a later search can replace.
        connect(row, &QPushButton::clicked, this, [this, customer] { Q_EMIT chosen(customer); });
        _rows->addWidget(row);
    }
    // Takes up the spare height so that a short list stays at the top: two rows need 56 + 6 + 56 =
    // 118 of the area's minimum 160.
    _rows->addStretch();
}

} // namespace corvanta
