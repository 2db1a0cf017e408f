/*
 * Builds two kinds of expense card: one for a saved expense and one for an expense that is still
 * waiting to be sent. The saved card keeps a copy of its expense, so that its owner can ask
 * through shows whether the card still matches or has to be replaced. It takes its actions as
 * callbacks, the open one fired by a click on the card and the remove one by a button of its own.
 * The pending card comes from a free function that reads a JSON payload instead of an expense.
 */
#include "features/expenses/widgets/expense_card.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/category_styles.h"
#include "core/widgets/bidi_text.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <tuple>

namespace corvanta {

namespace {

constexpr int kTileSize = 40;
constexpr QChar kMinus(0x2212);

QLabel *amountLabel(const QString &text)
{
    auto *amount = new QLabel(text);
    amount->setObjectName(QStringLiteral("expenseAmount"));
    amount->setProperty("tone", QStringLiteral("error"));
    amount->setProperty("textStyle", QStringLiteral("titleSmall"));
    return amount;
}

QWidget *notesLine(const QString &notes, const QColor &rule)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    auto *bar = new QFrame;
    bar->setFixedWidth(3);
    // A plain frame does not fill its background by itself; with this on, it paints the Window
    // colour set below.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, rule);
    bar->setPalette(palette);
    auto *text = new ElidedLabel(notes, 2);
    text->setObjectName(QStringLiteral("expenseNotes"));
    text->setTextFormat(Qt::PlainText);
    QFont italic = text->font();
    italic.setItalic(true);
    text->setFont(italic);
    text->setProperty("muted", true);
    row->addWidget(bar);
    row->addWidget(text, 1);
    return holder;
}

} // namespace

// Only the open callback is moved into the card here. The remove callback stays in actions until
// the button is built, so it can still be tested and handed to the click signal.
ExpenseCard::ExpenseCard(const Expense &expense, const Translator &translator,
                         const FormatContext &format, Actions actions, QWidget *parent)
    : QFrame(parent)
    , _expense(expense)
    , _open(std::move(actions.open))
{
    setObjectName(QStringLiteral("expenseCard_") + expense.id);
    setProperty("active", false);
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    const std::optional<ExpenseCategoryRef> &category = expense.category;
    const CategoryColorStyle style =
        categoryColorStyle(category ? std::optional(category->color) : std::nullopt);

    auto *tile = new IconView(AppIcons::sell, 20, style.icon);
    tile->setBadge({style.tint, kTileSize, 10});

    auto *title = new ElidedLabel(
        categoryDisplayName(translator, category ? std::optional(category->name) : std::nullopt,
                            category ? category->slug : std::nullopt));
    title->setObjectName(QStringLiteral("expenseTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    // Date and payment are joined in any case; the name follows only when it is present and not
    // empty, so the line has no stray separator at its end.
    QStringList facts{leftToRightIsland(formatShopDate(expense.expenseDate, format.language)),
                      expensePaymentLabel(translator, expense.paymentMethod)};
    if (expense.userName && !expense.userName->isEmpty())
        facts.append(translator.tr(QStringLiteral("activity.by")) + u' ' + *expense.userName);
    auto *meta = new ElidedLabel(facts.join(QStringLiteral(" · ")));
    meta->setObjectName(QStringLiteral("expenseFacts"));
    meta->setTextFormat(Qt::PlainText);
    meta->setProperty("muted", true);
    meta->setProperty("textStyle", QStringLiteral("bodySmall"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(meta);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(tile, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    top->addWidget(amountLabel(kMinus + formatMoney(expense.amount, format)), 0, Qt::AlignTop);
    top->addWidget(new IconView(AppIcons::edit, 16, QColor(AppColors::muted)), 0, Qt::AlignTop);
    if (actions.remove) {
        auto *remove = new QPushButton(
            IconView::toIcon(AppIcons::deleteOutline, 18, QColor(AppColors::rose)), QString());
        remove->setObjectName(QStringLiteral("expenseDelete"));
        remove->setAccessibleName(translator.tr(QStringLiteral("common.delete")));
        remove->setToolTip(remove->accessibleName());
        remove->setProperty("variant", QStringLiteral("text"));
        remove->setCursor(Qt::PointingHandCursor);
        // The button accepts the left click itself, so a delete does not also reach the card's
        // mouseReleaseEvent and open the expense.
        connect(remove, &QPushButton::clicked, this, std::move(actions.remove));
        top->addWidget(remove, 0, Qt::AlignTop);
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    column->addLayout(top);
    if (expense.notes && !expense.notes->isEmpty())
        column->addWidget(notesLine(*expense.notes, style.border));
}

// Compares the fields the card is built from, so a field newly drawn in the constructor has to be
// added here too, or the card would keep its old value. The translator and format are not
// compared, so a new language does not make this false.
bool ExpenseCard::shows(const Expense &expense) const
{
    const auto category = [](const Expense &each) {
        // The leading flag keeps an expense without a category apart from one whose category has
        // empty fields.
        return each.category ? std::tuple(true, each.category->name, each.category->color,
                                          each.category->slug)
                             : std::tuple(false, QString(), QString(), std::optional<QString>());
    };
    const auto face = [](const Expense &each) {
        return std::tie(each.id, each.userName, each.amount, each.paymentMethod, each.notes,
                        each.expenseDate);
    };
    return face(_expense) == face(expense) && category(_expense) == category(expense);
}

void ExpenseCard::setActive(bool active)
{
    if (property("active").toBool() == active)
        return;
    setProperty("active", active);
    // Style sheet rules that test a property are not evaluated again when it changes; taking the
    // style off and putting it back does that. The early return above spares the work when nothing
    // changed.
    style()->unpolish(this);
    style()->polish(this);
}

void ExpenseCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _open)
        _open();
}

QWidget *pendingExpenseCard(const JsonObject &payload, double rowTotal, const QString &status,
                            const QList<ExpenseCategory> &categories, const Translator &translator,
                            const FormatContext &format)
{
    const JsonValue amountValue = payload.value(QStringLiteral("amount"));
    // A numeric amount in the payload wins; if it is absent or not a number, the total of the row
    // is used. With a rowTotal of 20, a payload amount of 12.5 shows 12.5 and a payload without
    // one shows 20.
    const double amount =
        amountValue.isDouble() || amountValue.isInteger() ? amountValue.toDouble() : rowTotal;
    const QString categoryId = payload.value(QStringLiteral("categoryId")).toString();
    // Stays as the title when no category in the list has the payload's id.
    QString name = translator.tr(QStringLiteral("nav.expenses"));
    for (const ExpenseCategory &category : categories) {
        if (category.id == categoryId) {
            name = category.name;
            break;
        }
    }
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(14, 10, 14, 10);
    auto *texts = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    auto *title = new ElidedLabel(name);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    titleRow->addWidget(title, 1);
    titleRow->addWidget(new PendingChip(translator, status));
    texts->addLayout(titleRow);
    const QString notes = payload.value(QStringLiteral("notes")).toString();
    if (!notes.isEmpty()) {
        auto *noteLabel = new ElidedLabel(notes, 2);
        noteLabel->setTextFormat(Qt::PlainText);
        noteLabel->setProperty("muted", true);
        texts->addWidget(noteLabel);
    }
    row->addLayout(texts, 1);
    row->addWidget(amountLabel(formatMoney(amount, format)), 0, Qt::AlignTop);
    // Returned without a parent, so the caller has to put it into a layout or delete it.
    auto *card = new PendingCard(content);
    card->setObjectName(QStringLiteral("pendingExpense"));
    return card;
}

} // namespace corvanta
