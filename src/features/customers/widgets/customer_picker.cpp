#include "features/customers/widgets/customer_picker.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/customers/widgets/customer_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

void clearRows(QVBoxLayout *rows)
{
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

CustomerPicker::CustomerPicker(CustomersApiService api, const Translator &translator,
                               const FormatContext &format, QWidget *parent)
    : QWidget(parent)
    , _api(api)
    , _translator(translator)
    , _format(format)
    , _input(new QLineEdit(this))
{
    setObjectName(QStringLiteral("customerPicker"));
    _input->setObjectName(QStringLiteral("customerPickerSearch"));
    _input->setPlaceholderText(translator.tr(QStringLiteral("customers.search")));
    _input->addAction(IconView::toIcon(AppIcons::search, 18, QColor(AppColors::muted)),
                      QLineEdit::LeadingPosition);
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
    search(QString());
}

void CustomerPicker::onEdited()
{
    _delay.run([this] {
        const QString text = _input->text().trimmed();
        search(text.size() < kMinSearchLength ? QString() : text);
    });
}

QCoro::Task<> CustomerPicker::search(QString text)
{
    QPointer<CustomerPicker> self(this);
    const quint64 generation = ++_generation;
    _loading = true;
    render();
    const CustomersApiService api = _api;
    try {
        QList<Customer> found = co_await api.getCustomers(text);
        if (!self || generation != _generation)
            co_return;
        std::stable_sort(found.begin(), found.end(), [](const Customer &a, const Customer &b) {
            return a.totalDue > b.totalDue;
        });
        _results = found;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("customers: picker"));
        if (!self || generation != _generation)
            co_return;
    }
    _loading = false;
    render();
    Q_EMIT resultsShown();
}

void CustomerPicker::render()
{
    clearRows(_rows);
    if (_loading) {
        _rows->addWidget(new ProgressRing(28, 3, QColor(AppColors::primary)), 0, Qt::AlignHCenter);
        _rows->addStretch();
        return;
    }
    if (_results.isEmpty()) {
        auto *none = new QLabel(_translator.tr(QStringLiteral("customers.empty_title")));
        none->setObjectName(QStringLiteral("customerPickerEmpty"));
        none->setAlignment(Qt::AlignCenter);
        none->setProperty("muted", true);
        _rows->addWidget(none);
        _rows->addStretch();
        return;
    }
    for (const Customer &customer : std::as_const(_results)) {
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("customerPickerRow"));
        row->setProperty("customerId", customer.id);
        row->setCursor(Qt::PointingHandCursor);
        row->setFixedHeight(56);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 6, 10, 6);
        line->setSpacing(10);
        const QString initial = CustomerRow::initialOf(customer.name);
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
        connect(row, &QPushButton::clicked, this, [this, customer] { Q_EMIT chosen(customer); });
        _rows->addWidget(row);
    }
    _rows->addStretch();
}

} // namespace corvanta
