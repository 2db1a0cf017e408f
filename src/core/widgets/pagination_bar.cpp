/*
 * Keeps a row of paging controls in step with the current page, the page count, the busy flag and
 * the width of the window. A change to one of them leads to rebuild(), which empties the row and
 * fills it again from descriptions: a key and a function that makes the widget. place() takes an
 * old widget with the same key before it makes a new one, so a key has to name everything the look
 * and the click depend on. A click moves nothing here: it emits pageChangeRequested, and the bar
 * changes when setPages brings new numbers.
 */
#include "core/widgets/pagination_bar.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/page_range.h"
#include "core/widgets/window_size.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMultiHash>
#include <QPushButton>

namespace corvanta {

PaginationBar::PaginationBar(const Translator &translator, QWidget *parent)
    : PaginationBar(translator, Style::numbered, parent)
{}

PaginationBar::PaginationBar(const Translator &translator, Style style, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _style(style)
    , _row(new QHBoxLayout(this))
    , _window(new WindowSize(this, [this](QSize size) {
        // The width only decides whether the step buttons carry text, so a resize that stays on
        // one side of the breakpoint rebuilds nothing. An empty _builtWide differs from both
        // answers.
        if (_builtWide != (size.width() >= Breakpoints::wide))
            rebuild();
    }))
{
    setObjectName(QStringLiteral("paginationBar"));
    _row->setContentsMargins(0, 8, 0, 8);
    _row->setSpacing(4);
    // No pages are known yet: this makes no control, but it records the width class and sets the
    // maximum height to 0.
    rebuild();
}

void PaginationBar::setPages(int currentPage, int totalPages)
{
    if (currentPage == _currentPage && totalPages == _totalPages)
        return;
    _currentPage = currentPage;
    _totalPages = totalPages;
    rebuild();
}

void PaginationBar::setBusy(bool busy)
{
    if (busy == _busy)
        return;
    _busy = busy;
    // The step buttons have their enabled state in the key and are replaced; the page buttons do
    // not, so they stay and ask _busy when clicked.
    rebuild();
}

void PaginationBar::rebuild()
{
    // Must come before stepButton(), which reads the value without checking that there is one.
    _builtWide = _window->width() >= Breakpoints::wide;
    // A control that shows and does what the new bar needs stays: a new one costs its styling,
    // which a bar remade on every answer of a typed search would pay each time.
    QMultiHash<QString, QWidget *> old;
    // takeAt() hands over the layout item but not its widget, which stays a child of the bar. The
    // stretches at both ends have no widget and simply go.
    while (QLayoutItem *item = _row->takeAt(0)) {
        if (QWidget *widget = item->widget())
            old.insert(widget->property(kControlKey).toString(), widget);
        delete item;
    }
    // One page or none: the bar takes no room. It is never hidden, so that it cannot turn into
    // a window of its own before it is placed.
    setMaximumHeight(_totalPages > 1 ? QWIDGETSIZE_MAX : 0);
    if (_totalPages > 1) {
        _row->addStretch(1);
        place(old, stepButton(false));
        if (_style == Style::counted)
            place(old, pageCount());
        for (int entry :
             _style == Style::counted ? QList<int>() : pageRange(_currentPage, _totalPages)) {
            if (entry != kPageGap) {
                place(old, pageButton(entry));
                continue;
            }
            // All gaps share one key. The multi-hash keeps a label for each, so a row with two
            // gaps gets two different widgets back.
            place(old, {QStringLiteral("gap"), [] {
                            auto *gap = new QLabel(QStringLiteral("…"));
                            gap->setObjectName(QStringLiteral("pageGap"));
                            gap->setProperty("muted", true);
                            return gap;
                        }});
        }
        place(old, stepButton(true));
        _row->addStretch(1);
    }
    // The button being clicked may be the one whose signal led here.
    for (QWidget *widget : std::as_const(old))
        retireWidget(widget);
}

void PaginationBar::place(QMultiHash<QString, QWidget *> &old, const Control &control)
{
    // take() removes what it finds and gives null for an unknown key. What is left in `old` once
    // the row is full is therefore no longer wanted, and rebuild() retires it.
    QWidget *widget = old.take(control.key);
    if (!widget) {
        widget = control.make();
        widget->setProperty(kControlKey, control.key);
    }
    // Controls are made without a parent; the layout gives them the bar as theirs. A reused one
    // gets its new position here.
    _row->addWidget(widget);
}

PaginationBar::Control PaginationBar::stepButton(bool forward)
{
    const bool enabled = !_busy && (forward ? _currentPage < _totalPages : _currentPage > 1);
    const QString label =
        _translator.tr(forward                    ? QStringLiteral("common.next")
                       : _style == Style::counted ? QStringLiteral("common.previous")
                                                  : QStringLiteral("common.back"));
    const QString text = *_builtWide ? label.toUpper() : QString();
    // Arrows point along the reading direction; the icon font does not mirror by itself.
    const bool pointsRight = forward == (layoutDirection() == Qt::LeftToRight);
    // The target is fixed when the button is made, so it belongs in the key. On page 3 of 5, wide,
    // left to right and with the label "Next", the forward key is "step 1 4 1 1 Next|NEXT"; on
    // page 4 it starts with "step 1 5" and a new button is made.
    const int target = forward ? _currentPage + 1 : _currentPage - 1;
    const QString key = QStringLiteral("step %1 %2 %3 %4 %5")
                            .arg(int(forward))
                            .arg(target)
                            .arg(int(enabled))
                            .arg(int(pointsRight))
                            .arg(label + QLatin1Char('|') + text);
    return {key, [this, forward, enabled, label, text, pointsRight, target] {
                auto *button = new QPushButton;
                button->setObjectName(forward ? QStringLiteral("pageNext")
                                              : QStringLiteral("pagePrevious"));
                button->setProperty("variant", QStringLiteral("outlined"));
                button->setProperty("pageStep", true);
                button->setAccessibleName(label);
                button->setText(text);
                button->setIcon(
                    glyphIcon(pointsRight ? AppIcons::chevronRight : AppIcons::chevronLeft,
                              QColor(AppColors::text), 18));
                // The forward arrow follows its label: the icon goes to the button's far side.
                button->setLayoutDirection(pointsRight ? Qt::RightToLeft : Qt::LeftToRight);
                button->setEnabled(enabled);
                // No busy check is needed: while busy the button is disabled and emits no click.
                connect(button, &QPushButton::clicked, this,
                        [this, target] { Q_EMIT pageChangeRequested(target); });
                return button;
            }};
}

PaginationBar::Control PaginationBar::pageButton(int page)
{
    const bool current = page == _currentPage;
    const QString text = formatNumber(page, _translator.language(), QString());
    // Going from page 3 to 4 changes the keys of these two only ("page 3 1 3" becomes "page 3 0
    // 3"); the other numbers still in range keep their buttons. The written number is part of the
    // key because it depends on the language.
    const QString key = QStringLiteral("page %1 %2 %3").arg(page).arg(int(current)).arg(text);
    return {key, [this, page, current, text] {
                auto *button = new QPushButton(text);
                button->setObjectName(QStringLiteral("page%1").arg(page));
                button->setProperty("pageCurrent", current);
                button->setCheckable(false);
                const int side = current ? 40 : 36;
                button->setFixedSize(side, side);
                connect(button, &QPushButton::clicked, this, [this, page] {
                    // Busy page buttons keep their looks but do nothing.
                    if (!_busy)
                        Q_EMIT pageChangeRequested(page);
                });
                return button;
            }};
}

PaginationBar::Control PaginationBar::pageCount()
{
    const QString language = _translator.language();
    const QString text = formatNumber(_currentPage, language, QString()) + QLatin1Char(' ') +
                         _translator.tr(QStringLiteral("common.of")).toUpper() + QLatin1Char(' ') +
                         formatNumber(_totalPages, language, QString());
    // The text is all that this label shows, so it alone makes the key: a new page, total or
    // language gives a new label.
    return {QStringLiteral("count ") + text, [text] {
                auto *label = new QLabel(text);
                label->setObjectName(QStringLiteral("pageCount"));
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignCenter);
                label->setContentsMargins(8, 0, 8, 0);
                return label;
            }};
}

} // namespace corvanta
