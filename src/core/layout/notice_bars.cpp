/*
 * Shows the strips that warn of a missing network and of maintenance. Both get their content from
 * buildStrip and then show or hide themselves: the offline strip on the monitor's readings, the
 * maintenance strip on the provider's change signal. A tap on the latter opens a sheet with the
 * details. The strips keep references to the translator, and the maintenance strip to its
 * provider, so these must outlive them.
 */
#include "core/layout/notice_bars.h"

#include "core/i18n/translator.h"
#include "core/providers/maintenance_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// One centred line: the glyph and the text of `key`, cut with an ellipsis. The shell keeps its
// strips when the language changes: the text follows it.
void buildStrip(QWidget *strip, char16_t glyph, const Translator &translator, const QString &key)
{
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setProperty("noticeBar", true);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new IconView(glyph, 16, QColor(AppColors::onWarningContainer)));
    auto *label = new ElidedLabel(translator.tr(key));
    label->setObjectName(QStringLiteral("noticeText"));
    // With the label as context the connection ends when it is destroyed; the key is copied
    // because callers pass a temporary string.
    QObject::connect(translator.notifier(), &TranslatorNotifier::languageChanged, label,
                     [label, &translator, key] { label->setText(translator.tr(key)); });
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(label, 0);
    row->addStretch(1);
}

// Offline means that each reported kind is none: none beside another kind still counts as a
// network. An empty reading says nothing, and needs its own check because std::all_of is true for
// an empty range.
bool isOfflineReading(const ConnectivityReading &reading)
{
    return !reading.isEmpty() &&
           std::all_of(reading.begin(), reading.end(),
                       [](ConnectivityKind kind) { return kind == ConnectivityKind::none; });
}

} // namespace

OfflineBar::OfflineBar(ConnectivityMonitor *monitor, const Translator &translator, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("offlineBar"));
    buildStrip(this, AppIcons::warning, translator, QStringLiteral("sync.offlineBar"));
    hide();
    if (!monitor)
        return;
    // The signal tells of later changes, so the present state is asked for once as well.
    connect(monitor, &ConnectivityMonitor::connectivityChanged, this, &OfflineBar::apply);
    apply(monitor->checkConnectivity());
}

// Filters twice: a repeated reading is dropped, and so is a new reading with the same verdict. As
// _last starts without a value, the first reading always gets past the first check.
void OfflineBar::apply(const ConnectivityReading &reading)
{
    if (_last == reading)
        return;
    _last = reading;
    const bool offline = isOfflineReading(reading);
    if (offline == _offline)
        return;
    _offline = offline;
    setVisible(offline);
}

// The tap handler is made before the references are bound, so it must not run until construction
// is over; it asks for the message at each tap.
MaintenanceBar::MaintenanceBar(const MaintenanceProvider &maintenance, const Translator &translator,
                               QWidget *parent)
    : TapCard([this] { showNotice(_maintenance.message(_translator)); }, parent)
    , _maintenance(maintenance)
    , _translator(translator)
{
    setObjectName(QStringLiteral("maintenanceBar"));
    buildStrip(this, AppIcons::build, translator, QStringLiteral("maintenance.bar"));
    setVisible(maintenance.isActive());
    connect(&maintenance, &MaintenanceProvider::changed, this,
            [this] { setVisible(_maintenance.isActive()); });
}

// The texts are read once, so an open sheet does not follow a change of language.
void MaintenanceBar::showNotice(const QString &message)
{
    auto *sheet = new ModalSheet(this, {});
    sheet->setObjectName(QStringLiteral("maintenanceNotice"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    column->addWidget(new IconView(AppIcons::build, 40, QColor(AppColors::onWarningContainer)), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(_translator.tr(QStringLiteral("maintenance.title")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // The backend's own words, kept as they were at the tap.
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("maintenanceMessage"));
    // Markup in the backend's text is shown as typed, not rendered.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *selling = new QLabel(_translator.tr(QStringLiteral("maintenance.sellingContinues")));
    selling->setObjectName(QStringLiteral("maintenanceSelling"));
    selling->setWordWrap(true);
    selling->setAlignment(Qt::AlignCenter);
    column->addWidget(selling);
    auto *close = new QPushButton(_translator.tr(QStringLiteral("common.close")));
    close->setObjectName(QStringLiteral("maintenanceClose"));
    connect(close, &QPushButton::clicked, sheet, [sheet] { sheet->closeWith({}); });
    column->addWidget(close);
    sheet->setBody(body);
    sheet->open();
}

} // namespace corvanta
