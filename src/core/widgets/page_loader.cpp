/*
 * Shows a progress ring above an optional caption, either as a block in a layout or as a veil over
 * its parent. WindowSize calls follow, which picks the ring's size and, for a block, the height.
 * As an overlay the loader takes its geometry from the parent instead, at construction and at each
 * resize seen by the event filter.
 */
#include "core/widgets/page_loader.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/window_size.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kBoxMinHeight = 150;
constexpr double kUnboxedShare = 0.6;

int spinnerSide(int windowWidth)
{
    return windowWidth >= Breakpoints::wide ? 40 : 32;
}

} // namespace

PageLoader::PageLoader(const Translator &translator, Options options, QWidget *parent)
    : QWidget(parent)
    , _options(std::move(options))
    , _column(new QVBoxLayout(this))
    , _window(new WindowSize(this, [this](QSize size) { follow(size); }))
{
    setObjectName(QStringLiteral("pageLoader"));
    _column->setAlignment(Qt::AlignCenter);
    _column->setSpacing(12);
    if (_options.showLabel) {
        const QString label =
            _options.label.value_or(translator.tr(QStringLiteral("common.loading")));
        _caption = new QLabel(label.toUpper());
        _caption->setObjectName(QStringLiteral("pageLoaderCaption"));
        _caption->setTextFormat(Qt::PlainText);
        _caption->setAlignment(Qt::AlignCenter);
        _column->addWidget(_caption, 0, Qt::AlignHCenter);
    }
    // An overlay sits in no layout here, so it takes the parent's area itself and is raised above
    // the siblings that exist by now.
    if (_options.overlay && parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        raise();
    }
    // Creates the first ring, which does not exist until follow has run.
    follow(_window->size());
}

void PageLoader::follow(QSize window)
{
    const int side = spinnerSide(window.width());
    // The ring is replaced rather than resized, and only when its side changes between 32 and 40.
    // Index 0 puts the new one back above the caption.
    if (!_ring || _ring->sizeHint().width() != side) {
        delete _ring;
        _ring = new ProgressRing(side, side / 10.0, QColor(AppColors::primary));
        _ring->setObjectName(QStringLiteral("pageLoaderRing"));
        _column->insertWidget(0, _ring, 0, Qt::AlignHCenter);
    }
    // An overlay's height comes from its parent, so the limits below must not be set on it.
    if (_options.overlay)
        return;
    if (_options.boxed) {
        setMinimumHeight(kBoxMinHeight);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        // A window 800 high gives a loader 480 high.
        setFixedHeight(int(window.height() * kUnboxedShare));
    }
}

bool PageLoader::eventFilter(QObject *watched, QEvent *event)
{
    // The veil keeps covering the content it was laid over.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PageLoader::paintEvent(QPaintEvent *)
{
    if (!_options.overlay)
        return;
    QPainter painter(this);
    QColor veil(AppColors::surface);
    // Partly transparent, so the content underneath still shows through.
    veil.setAlphaF(0.8);
    painter.fillRect(rect(), veil);
}

} // namespace corvanta
