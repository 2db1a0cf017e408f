#include "core/widgets/pagination_bar.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/page_range.h"
#include "core/widgets/window_size.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvanta {

PaginationBar::PaginationBar(const Translator &translator, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _row(new QHBoxLayout(this))
    , _window(new WindowSize(this, [this](QSize size) {
        if (_builtWide != (size.width() >= Breakpoints::wide))
            rebuild();
    }))
{
    setObjectName(QStringLiteral("paginationBar"));
    _row->setContentsMargins(0, 8, 0, 8);
    _row->setSpacing(4);
    rebuild();
}

void PaginationBar::setPages(int currentPage, int totalPages)
{
    _currentPage = currentPage;
    _totalPages = totalPages;
    rebuild();
}

void PaginationBar::setBusy(bool busy)
{
    _busy = busy;
    rebuild();
}

void PaginationBar::rebuild()
{
    _builtWide = _window->width() >= Breakpoints::wide;
    while (QLayoutItem *item = _row->takeAt(0)) {
        // Later: the button being clicked may be the one whose signal led here.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // One page or none: the bar takes no room. It is never hidden, so that it cannot turn into
    // a window of its own before it is placed.
    setMaximumHeight(_totalPages > 1 ? QWIDGETSIZE_MAX : 0);
    if (_totalPages <= 1)
        return;
    _row->addStretch(1);
    _row->addWidget(stepButton(false));
    for (int entry : pageRange(_currentPage, _totalPages)) {
        if (entry != kPageGap) {
            _row->addWidget(pageButton(entry));
            continue;
        }
        auto *gap = new QLabel(QStringLiteral("…"));
        gap->setObjectName(QStringLiteral("pageGap"));
        gap->setProperty("muted", true);
        _row->addWidget(gap);
    }
    _row->addWidget(stepButton(true));
    _row->addStretch(1);
}

QPushButton *PaginationBar::stepButton(bool forward)
{
    const bool wide = *_builtWide;
    const bool enabled = !_busy && (forward ? _currentPage < _totalPages : _currentPage > 1);
    auto *button = new QPushButton;
    button->setObjectName(forward ? QStringLiteral("pageNext") : QStringLiteral("pagePrevious"));
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setProperty("pageStep", true);
    const QString label =
        _translator.tr(forward ? QStringLiteral("common.next") : QStringLiteral("common.back"));
    button->setAccessibleName(label);
    if (wide)
        button->setText(label.toUpper());
    // Arrows point along the reading direction; the icon font does not mirror by itself.
    const bool pointsRight = forward == (layoutDirection() == Qt::LeftToRight);
    button->setIcon(glyphIcon(pointsRight ? AppIcons::chevronRight : AppIcons::chevronLeft,
                              QColor(AppColors::text), 18));
    // The forward arrow follows its label: the icon goes to the button's far side.
    button->setLayoutDirection(pointsRight ? Qt::RightToLeft : Qt::LeftToRight);
    button->setEnabled(enabled);
    const int target = forward ? _currentPage + 1 : _currentPage - 1;
    connect(button, &QPushButton::clicked, this,
            [this, target] { Q_EMIT pageChangeRequested(target); });
    return button;
}

QPushButton *PaginationBar::pageButton(int page)
{
    const bool current = page == _currentPage;
    auto *button = new QPushButton(formatNumber(page, _translator.language(), QString()));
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
}

} // namespace corvanta
