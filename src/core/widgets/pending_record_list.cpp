/*
 * Shows the current page of a PendingRows object as a column of widgets made by a callback,
 * between an optional placeholder and a line that counts the rest. The PendingRows object signals
 * a change, and redraw() compares its page with the rows already shown before it touches the
 * items. The button changes nothing here itself; it only asks that object to show more.
 */
#include "core/widgets/pending_record_list.h"

#include "core/i18n/translator.h"
#include "core/widgets/pending_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

PendingRecordList::PendingRecordList(ItemBuilder itemBuilder, QWidget *placeholder,
                                     PendingRows *rows, QWidget *parent)
    : QWidget(parent)
    , _itemBuilder(std::move(itemBuilder))
    , _placeholder(placeholder)
    , _layout(new QVBoxLayout(this))
    , _more(new QWidget(this))
    , _moreText(new QLabel(_more))
    , _showMore(new QPushButton(_more))
{
    setObjectName(QStringLiteral("pendingRecordList"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(8);
    if (_placeholder)
        _layout->addWidget(_placeholder);
    auto *moreRow = new QHBoxLayout(_more);
    moreRow->setContentsMargins(4, 0, 0, 0);
    _moreText->setObjectName(QStringLiteral("pendingMoreText"));
    _moreText->setTextFormat(Qt::PlainText);
    pendingMutedStyle().applyTo(_moreText);
    moreRow->addWidget(_moreText, 1);
    _showMore->setObjectName(QStringLiteral("pendingShowMore"));
    _showMore->setProperty("variant", QStringLiteral("text"));
    moreRow->addWidget(_showMore, 0, Qt::AlignVCenter);
    _layout->addWidget(_more);
    _more->hide();
    // Owning the rows object keeps it alive as long as the lambda below, which holds a bare
    // pointer to it.
    rows->setParent(this);
    // A page that is not there is drawn as an empty one, so old items go and the placeholder
    // returns.
    connect(rows, &PendingRows::changed, this,
            [this, rows] { redraw(rows->page().value_or(OutboxPage())); });
    connect(_showMore, &QPushButton::clicked, rows, &PendingRows::showMore);
    // The rows may have been loaded before the connection was made, and no signal would tell of
    // them.
    if (const std::optional<OutboxPage> page = rows->page())
        redraw(*page);
}

QList<qint64> PendingRecordList::shownIds() const
{
    QList<qint64> ids;
    ids.reserve(_shownRows.size());
    for (const OutboxData &row : _shownRows)
        ids.append(row.id);
    return ids;
}

void PendingRecordList::redraw(const OutboxPage &page)
{
    // A drain sends the oldest rows first: the count falls many times a second while the newest
    // rows, those shown, stay as they are, and so do their items.
    if (page.rows != _shownRows) {
        // A deleted widget leaves its layout by itself, so only the list is left to clear.
        qDeleteAll(_items);
        _items.clear();
        for (const OutboxData &row : page.rows) {
            QWidget *item = _itemBuilder(row);
            // Inserting just before _more keeps the items in page order and the count line last.
            _layout->insertWidget(_layout->indexOf(_more), item);
            _items.append(item);
        }
        _shownRows = page.rows;
    }
    if (_placeholder)
        _placeholder->setVisible(page.rows.isEmpty());
    // With 120 rows in total and 50 on the page, 70 are hidden. A total below the number of rows
    // counts as 0, not as a negative number.
    _hidden = std::max(0, page.total - int(page.rows.size()));
    const Translator *translator = Translator::of(this);
    const QString count = QString::number(_hidden);
    // Set on each redraw, even when the items stay, because the total can change alone. Without a
    // translator the bare number is shown.
    _moreText->setText(translator ? translator->trParams(QStringLiteral("sync.moreWaiting"),
                                                         {{QStringLiteral("count"), count}})
                                  : count);
    _showMore->setText(Translator::trOf(this, QStringLiteral("sync.showMore")));
    _more->setVisible(_hidden > 0);
}

} // namespace corvanta
