/*
 * Lays a camera strip over a sheet of item rows and works out, each time a list arrives, which
 * item to point out. setItems compares the new quantities with those kept in _seen, picks at most
 * one item that rose, and rebuildRows then fits the rows to the list by id. The chip and the row
 * highlight rest on _recentName and _highlightId, which setItems sets together and endHighlight
 * clears together when the timer fires. A press in a row passes through byHand, which notes the id
 * before the change runs, so the list that follows does not highlight it.
 */
#include "core/widgets/scanner/scan_session_page.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/scanner/barcode_scanner_overlay.h"
#include "core/widgets/scanner/scan_session_row.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kTopBarHeight = 56;
constexpr int kChipHeight = 34;
// How far the sheet reaches up over the camera.
constexpr int kSheetOverlap = 16;

// Maps each id to its quantity. When an id occurs twice the later entry wins: a with 1 and then a
// with 3 gives 3.
QHash<QString, double> quantities(const QList<ScanSessionItem> &items)
{
    QHash<QString, double> seen;
    for (const ScanSessionItem &item : items)
        seen.insert(item.id, item.quantity);
    return seen;
}

} // namespace

QPushButton *scanDoneButton(const Translator &translator, const QString &objectName,
                            std::function<void()> onClose)
{
    auto *done = new QPushButton(translator.tr(QStringLiteral("scan.done")));
    done->setObjectName(objectName);
    done->setProperty("variant", QStringLiteral("outlined"));
    done->setFixedHeight(48);
    // The button is also the context object, so the connection ends with it. The local copy
    // outlives the lambda, whose captured callback is destroyed along with the button.
    QObject::connect(done, &QPushButton::clicked, done, [onClose = std::move(onClose)] {
        // Closing deletes the page and this button with it.
        const auto close = onClose;
        if (close)
            close();
    });
    return done;
}

// _seen is filled from the member _items, because the parameter has already been moved from; this
// relies on _items being declared before _seen. Items present at opening count as seen, so none of
// them is highlighted.
ScanSessionPage::ScanSessionPage(AppContext &app, Inputs inputs, QList<ScanSessionItem> items,
                                 QWidget *footer, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _inputs(std::move(inputs))
    , _items(std::move(items))
    , _seen(quantities(_items))
{
    setObjectName(QStringLiteral("scanSessionPage"));
    setAttribute(Qt::WA_StyledBackground);
    // Starting a running timer begins its interval again. A second item taken 1000 ms after the
    // first is therefore highlighted for the full 1600 ms.
    _highlightTimer.setSingleShot(true);
    _highlightTimer.setInterval(kHighlightTime);
    connect(&_highlightTimer, &QTimer::timeout, this, &ScanSessionPage::endHighlight);

    _cameraArea = new QWidget(this);
    _cameraArea->setObjectName(QStringLiteral("scanSessionCamera"));
    // The camera is created before the title bar and the chips. All are children of _cameraArea,
    // and later siblings are stacked on top, so the camera picture does not cover them.
    _camera = new BarcodeScannerOverlay(app, cameraInputs(), _cameraArea);
    _topBar = buildTopBar();
    buildChips();
    _sheet = buildSheet(footer);
    rebuildRows();
    // Comes last because it ends in place(), which needs the camera area, both chips and the sheet
    // to exist.
    showChip();
}

ScanSessionPage::~ScanSessionPage() = default;

QWidget *ScanSessionPage::buildTopBar()
{
    auto *bar = new QWidget(_cameraArea);
    bar->setObjectName(QStringLiteral("scanSessionTopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    // Room on the other side as wide as the close button keeps the title centred.
    row->addSpacing(40);
    auto *title = new ElidedLabel(_inputs.title);
    title->setObjectName(QStringLiteral("scanSessionTitle"));
    title->setAlignment(Qt::AlignCenter);
    row->addWidget(title, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("scanSessionClose"));
    close->setToolTip(_app.translator->tr(QStringLiteral("common.close")));
    close->setAccessibleName(close->toolTip());
    close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::Scanner::mark)));
    close->setFixedSize(40, 40);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, [this] {
        // The copy keeps the callback alive if it deletes the page, and _inputs with it, while it
        // is still running.
        const auto onClose = _inputs.onClose;
        if (onClose)
            onClose();
    });
    row->addWidget(close);
    return bar;
}

// Builds both chips, which share one spot above the sheet; showChip shows one and hides the other.
// They are in no layout, so place() has to give them their geometry.
QWidget *ScanSessionPage::buildChips()
{
    _recentChip = new QFrame(_cameraArea);
    _recentChip->setObjectName(QStringLiteral("scanRecentChip"));
    _recentChip->setAttribute(Qt::WA_StyledBackground);
    _recentChip->setAccessibleDescription(QStringLiteral("live"));
    auto *recent = new QHBoxLayout(_recentChip);
    recent->setContentsMargins(12, 0, 14, 0);
    recent->setSpacing(6);
    recent->addWidget(new IconView(AppIcons::checkCircle, 16, QColor(AppColors::onPrimary)));
    _recentLabel = new ElidedLabel;
    _recentLabel->setObjectName(QStringLiteral("scanRecentName"));
    recent->addWidget(_recentLabel, 1);

    _hintChip = new QFrame(_cameraArea);
    _hintChip->setObjectName(QStringLiteral("scanHintChip"));
    _hintChip->setAttribute(Qt::WA_StyledBackground);
    auto *hint = new QHBoxLayout(_hintChip);
    hint->setContentsMargins(12, 0, 14, 0);
    hint->setSpacing(6);
    hint->addWidget(new IconView(AppIcons::qrCodeScanner, 16, QColor(AppColors::Scanner::mark)));
    hint->addWidget(plainLabel(_app.translator->tr(QStringLiteral("scan.aimHint")),
                               QStringLiteral("scanHintText")));
    return _hintChip;
}

// Builds the sheet from top to bottom: grip, header, list or empty notice, bottom bar. The list
// and the notice have the same stretch and rebuildRows shows just one of them, so the visible one
// fills the height between header and bottom bar.
QWidget *ScanSessionPage::buildSheet(QWidget *footer)
{
    auto *sheet = new QFrame(this);
    sheet->setObjectName(QStringLiteral("scanSessionSheet"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    auto *grip = new QFrame;
    grip->setObjectName(QStringLiteral("scanSessionGrip"));
    grip->setFixedSize(40, 4);
    column->addWidget(grip, 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 10, 16, 8);
    header->addWidget(plainLabel(_app.translator->tr(QStringLiteral("scan.addedItems")),
                                 QStringLiteral("scanSessionHeader")));
    _countBadge = plainLabel(QString(), QStringLiteral("scanSessionCount"));
    _countBadge->setAlignment(Qt::AlignCenter);
    header->addWidget(_countBadge);
    header->addStretch(1);
    column->addLayout(header);

    _list = new QScrollArea;
    _list->setObjectName(QStringLiteral("scanSessionList"));
    _list->setWidgetResizable(true);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _rowsHost = new QWidget;
    _rowsHost->setObjectName(QStringLiteral("scanSessionRows"));
    _rows = new QVBoxLayout(_rowsHost);
    _rows->setContentsMargins(12, 4, 12, 12);
    _rows->setSpacing(8);
    // This stretch stays the last entry of the layout. Rows are inserted before it, which keeps a
    // short list at the top instead of spreading it over the height.
    _rows->addStretch(1);
    _list->setWidget(_rowsHost);
    column->addWidget(_list, 1);

    _emptyList = new QWidget;
    _emptyList->setObjectName(QStringLiteral("scanSessionEmpty"));
    auto *empty = new QVBoxLayout(_emptyList);
    empty->setSpacing(6);
    empty->addStretch(1);
    empty->addWidget(new IconView(AppIcons::qrCodeScanner, 36, QColor(AppColors::faint)), 0,
                     Qt::AlignHCenter);
    QLabel *emptyTitle = plainLabel(_app.translator->tr(QStringLiteral("scan.emptyTitle")),
                                    QStringLiteral("scanEmptyTitle"));
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    QLabel *emptyHint = plainLabel(_app.translator->tr(QStringLiteral("scan.emptyHint")),
                                   QStringLiteral("scanEmptyHint"));
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    empty->addWidget(emptyHint);
    empty->addStretch(1);
    column->addWidget(_emptyList, 1);

    auto *bottomBar = new QFrame;
    bottomBar->setObjectName(QStringLiteral("scanSessionBottomBar"));
    bottomBar->setAttribute(Qt::WA_StyledBackground);
    auto *bottom = new QVBoxLayout(bottomBar);
    bottom->setContentsMargins(16, 12, 16, 16);
    // Adding the footer to the layout makes it a child of the bar, which then owns it. A null
    // footer leaves a bar with only its margins.
    if (footer)
        bottom->addWidget(footer);
    column->addWidget(bottomBar);
    return sheet;
}

// Gives null for an unknown id, and also when the row behind the pointer has been deleted.
ScanSessionRow *ScanSessionPage::rowFor(const QString &id) const
{
    return _rowKeys.value(id);
}

// Takes 34 % of the page height, held between 192 and 384. A height of 800 gives 272, 500 gives
// 170 and so 192, and 1200 gives 408 and so 384.
int ScanSessionPage::cameraHeight() const
{
    return std::clamp(int(height() * 0.34), 192, 384);
}

void ScanSessionPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Sets all positions by hand, since the parts overlap. With a height of 800 the camera is 272
// high, the sheet starts at 256 and is 544 high, ending exactly at 800. The chip sits at 212 and
// ends at 246, 10 above the sheet.
void ScanSessionPage::place()
{
    const int camera = cameraHeight();
    _cameraArea->setGeometry(0, 0, width(), camera);
    _camera->setGeometry(_cameraArea->rect());
    _topBar->setGeometry(0, 0, width(), kTopBarHeight);
    for (QWidget *chip : {_recentChip, _hintChip}) {
        // A chip is as wide as its content asks, but a long name stops at 16 pixels from either
        // side of the page.
        const int chipWidth = std::min(chip->sizeHint().width(), width() - 32);
        chip->setGeometry((width() - chipWidth) / 2, camera - kSheetOverlap - kChipHeight - 10,
                          chipWidth, kChipHeight);
    }
    _sheet->setGeometry(0, camera - kSheetOverlap, width(), height() - camera + kSheetOverlap);
    // The sheet covers the lowest 16 pixels of the camera area, so it must be the upper one of the
    // two.
    _sheet->raise();
}

void ScanSessionPage::setPaused(bool paused)
{
    if (paused == _inputs.paused)
        return;
    // Has to be stored first, because cameraInputs() reads the flag from _inputs.
    _inputs.paused = paused;
    _camera->setInputs(cameraInputs());
}

// Builds the whole set anew from _inputs on each call, so a change of one value also passes on the
// current callbacks. The lower inset is 16 + 34 + 12 = 62, while the chip's top edge lies 60 above
// the camera's bottom, which leaves a gap of 2.
BarcodeScannerOverlay::Inputs ScanSessionPage::cameraInputs() const
{
    // The aiming window keeps clear of the title bar and of the chip.
    return {.onDetect = _inputs.onDetect,
            .onClose = _inputs.onClose,
            .paused = _inputs.paused,
            .fullScreen = true,
            .bare = true,
            .aimInsets = QMargins(0, kTopBarHeight, 0, kSheetOverlap + kChipHeight + 12)};
}

// Takes the first item in list order that is new or has a higher quantity than before, leaving out
// those changed by hand. From a 2, b 1 to a 2, b 2, c 1 it takes b; c is not highlighted, and
// counts as seen from then on. A lower quantity or a removed item highlights nothing.
void ScanSessionPage::setItems(QList<ScanSessionItem> items)
{
    const QHash<QString, double> previous = std::exchange(_seen, quantities(items));
    // Leads into the list, so id and title are copied out before the list is moved. After that it
    // only tells whether an item was taken.
    const ScanSessionItem *taken = nullptr;
    for (const ScanSessionItem &item : items) {
        if (_byHandIds.contains(item.id))
            continue;
        const auto before = previous.constFind(item.id);
        // An id that was absent counts as a rise whatever its quantity is, even 0.
        if (before == previous.constEnd() || item.quantity > *before) {
            taken = &item;
            break;
        }
    }
    // Each mark lasts for one list. From the next list on, a rise of the same item is highlighted
    // again.
    _byHandIds.clear();
    if (taken) {
        _highlightId = taken->id;
        _recentName = taken->title;
        ++_recentSerial;
        _highlightTimer.start();
    }
    _items = std::move(items);
    // Needs _highlightId to be set already, as every row is given its highlight here.
    rebuildRows();
    if (taken) {
        showChip();
        QMetaObject::invokeMethod(this, &ScanSessionPage::scrollToHighlight, Qt::QueuedConnection);
    }
}

// Reuses rows by id, makes the missing ones and drops the rest. With rows a, b, c and items b, d,
// row b is updated, d is made, and a and c go. Ids need to be unique in the list, since the map
// holds one row for each.
void ScanSessionPage::rebuildRows()
{
    const ScanSessionRow::ByHand mark =
        [this](const QString &id, const std::function<void()> &change) { byHand(id, change); };
    QHash<QString, QPointer<ScanSessionRow>> kept;
    QList<ScanSessionRow *> order;
    for (const ScanSessionItem &item : std::as_const(_items)) {
        // Taking the row out of the map means that what is left after the loop belongs to items
        // that are gone.
        ScanSessionRow *row = _rowKeys.take(item.id);
        // A refused update means the row has the wrong kind of quantity cell, so it is replaced by
        // a new one.
        if (row && !row->update(item)) {
            dropRow(row);
            row = nullptr;
        }
        if (!row)
            row = new ScanSessionRow(*_app.translator, item, mark, _rowsHost);
        row->setHighlighted(_highlightId == item.id);
        kept.insert(item.id, row);
        order.append(row);
    }
    for (const QPointer<ScanSessionRow> &gone : std::as_const(_rowKeys))
        dropRow(gone);
    _rowKeys = kept;
    // Rows that stay keep their widgets, and so a field being typed in keeps the keyboard.
    for (ScanSessionRow *row : std::as_const(order))
        _rows->removeWidget(row);
    // Index by index the rows go in front of the trailing stretch, in the order of the items.
    // Leaving the layout did not change their parent, so nothing is rebuilt.
    for (int index = 0; index < order.size(); ++index)
        _rows->insertWidget(index, order.at(index));
    _countBadge->setText(QString::number(_items.size()));
    _list->setVisible(!_items.isEmpty());
    _emptyList->setVisible(_items.isEmpty());
}

void ScanSessionPage::dropRow(ScanSessionRow *row)
{
    // A row may be the sender of the change that led here: it goes once the event is done.
    if (!row)
        return;
    _rows->removeWidget(row);
    // Deletion waits for the event loop; without hiding, the row would stay visible at its old
    // place until then.
    row->hide();
    row->deleteLater();
}

// The id is noted first because the change may call setItems before it returns. Noted afterwards,
// it would miss that list and wrongly exempt the item from the next one.
void ScanSessionPage::byHand(const QString &id, const std::function<void()> &change)
{
    _byHandIds.insert(id);
    change();
}

void ScanSessionPage::showChip()
{
    if (_recentName)
        _recentLabel->setText(*_recentName);
    _recentChip->setVisible(_recentName.has_value());
    _hintChip->setVisible(!_recentName);
    // The width of the chip depends on the name just set, so it has to be centred again.
    place();
}

// Clears the name before showChip reads it, which brings the hint back. _recentSerial stays, so it
// goes on counting up over the life of the page.
void ScanSessionPage::endHighlight()
{
    _recentName.reset();
    _highlightId.reset();
    for (const QPointer<ScanSessionRow> &row : std::as_const(_rowKeys)) {
        if (row)
            row->setHighlighted(false);
    }
    showChip();
}

// Runs one turn of the event loop after setItems, by which time the highlight may be over or its
// row gone; in both cases the list stays where it is.
void ScanSessionPage::scrollToHighlight()
{
    if (!_highlightId)
        return;
    ScanSessionRow *row = _rowKeys.value(*_highlightId);
    if (!row)
        return;
    // The rows were just rebuilt: their places and the scroll range come from the pending layout.
    QCoreApplication::sendPostedEvents(_list->widget(), QEvent::LayoutRequest);
    // The rows' host comes first, as the scroll area derives its range from the host's size.
    QCoreApplication::sendPostedEvents(_list, QEvent::LayoutRequest);
    QScrollBar *bar = _list->verticalScrollBar();
    // Puts the row's middle at the middle of the visible part, as far as the range allows. A row
    // at 600 with height 60 in a view of 300 gives 600 + 30 - 150 = 480, or 400 if that is the
    // maximum; a row at 4 gives -116 and so 0.
    const int target = std::clamp(row->y() + row->height() / 2 - _list->viewport()->height() / 2,
                                  bar->minimum(), bar->maximum());
    // With no start value set, the movement begins at the bar's current position. The animation
    // deletes itself when it stops, or goes with the page if that closes sooner.
    auto *scroll = new QPropertyAnimation(bar, "value", this);
    scroll->setDuration(int(kScrollTime.count()));
    scroll->setEasingCurve(QEasingCurve::OutCubic);
    scroll->setEndValue(target);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace corvanta
