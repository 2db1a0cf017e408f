/*
 * Draws a settings card of printer profiles and runs the actions offered on each one. The provider
 * holds the profiles, the default mark and the running tests; its changed signal makes the card
 * rebuild all its rows from that state. Clicks start coroutines that wait for a wizard, a dialog
 * or a test print, and what they throw ends in the error reporter. The card can be destroyed
 * during such a wait, so a coroutine that uses the card afterwards checks a QPointer first.
 */
#include "features/printers/widgets/printers_card.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/status_pill.h"
#include "features/printers/providers/printers_card_provider.h"
#include "features/printers/widgets/printer_wizard.h"
#include "features/printers/widgets/transport_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace corvanta {

namespace {

// Returns a button without a parent; the layout it is added to hands it to the card's widget tree.
// Both the filled list and the empty state use it, so they share one object name.
QPushButton *addButton(const QString &label)
{
    auto *button = new QPushButton(label);
    button->setObjectName(QStringLiteral("printersAdd"));
    button->setIcon(IconView::toIcon(AppIcons::add, 16, QColor(AppColors::onPrimary)));
    return button;
}

// Fire-and-forget: nothing a card operation throws may vanish.
QCoro::Task<> reported(QCoro::Task<> task)
{
    // The task parameter lives in this coroutine's frame, so the operation stays owned while it is
    // awaited, although callers drop the task returned here. An exception stored in the operation
    // is thrown again at the co_await and so reaches the catch.
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printers card"));
    }
}

} // namespace

PrintersCard::PrintersCard(AppContext &app, bool wide, QWidget *parent)
    : SettingsSurface(wide, parent)
    , _app(app)
    , _state(new PrintersCardProvider(*app.printerPrefs, *app.printService, this))
    , _rows(new QVBoxLayout)
    , _footnote(new QLabel)
{
    setObjectName(QStringLiteral("printersCard"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(settingsIconBox(AppIcons::print, QColor(AppColors::primary), 40));
    titleRow->addWidget(settingsCardTitle(text("printers.title"), text("printers.desc")), 1);
    column()->addLayout(titleRow);
    _rows->setSpacing(8);
    column()->addLayout(_rows);
    _footnote->setObjectName(QStringLiteral("printersFootnote"));
    // Plain text keeps Qt from reading markup into the footnote: a "<b>" in it would show as
    // typed.
    _footnote->setTextFormat(Qt::PlainText);
    _footnote->setProperty("muted", true);
    _footnote->setWordWrap(true);
    column()->addWidget(_footnote);

    // All three connections are made before load() is called, so a signal sent during the load
    // already finds its slot.
    connect(_state, &PrintersCardProvider::changed, this, &PrintersCard::render);
    connect(_state, &PrintersCardProvider::testSent, this, [this](const QString &name) {
        AppSnackBar::showOver(this, _app.translator->trParams(QStringLiteral("printers.testSent"),
                                                              {{QStringLiteral("name"), name}}));
    });
    connect(_state, &PrintersCardProvider::testFailed, this, [this](const QString &key) {
        AppSnackBar::showOver(this, _app.translator->tr(key), {SnackBarTone::error});
    });
    // Rows are built nowhere but in render(), which runs on the provider's changed signal.
    _state->load();
}

QString PrintersCard::text(const char *key) const
{
    return _app.translator->tr(QString::fromLatin1(key));
}

void PrintersCard::render()
{
    // takeAt() only detaches an item, and deleting a layout item leaves its widget alive, so both
    // are deleted. Every entry in this layout is added as a widget, never as a nested layout, so
    // nothing is left behind.
    while (QLayoutItem *item = _rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<PrinterProfile> &profiles = _state->profiles();
    if (profiles.isEmpty()) {
        _rows->addWidget(emptyState());
    } else {
        for (const PrinterProfile &profile : profiles)
            _rows->addWidget(row(profile));
        // The empty state brings its own add button, so this one is made only when there are rows.
        // The local variable hides the method of the same name, which is why the lambda calls
        // this->add().
        QPushButton *add = addButton(text("printers.addPrinter"));
        connect(add, &QPushButton::clicked, this, [this] { reported(this->add()); });
        _rows->addWidget(add, 0, Qt::AlignLeading);
    }
    const QString footnote = _state->footnote(*_app.translator);
    _footnote->setText(footnote);
    // Hidden when empty, so that the label takes no room under the rows.
    _footnote->setVisible(!footnote.isEmpty());
}

QWidget *PrintersCard::emptyState()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("printersEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(0, 16, 0, 16);
    column->addWidget(new IconView(AppIcons::print, 32, QColor(AppColors::muted)), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(text("printers.empty"));
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *desc = new QLabel(text("printers.emptyDesc"));
    desc->setAlignment(Qt::AlignCenter);
    desc->setWordWrap(true);
    desc->setProperty("muted", true);
    column->addWidget(desc);
    QPushButton *add = addButton(text("printers.addPrinter"));
    connect(add, &QPushButton::clicked, this, [this] { reported(this->add()); });
    column->addWidget(add, 0, Qt::AlignHCenter);
    return empty;
}

// Builds one row from the profile and from what the provider says about it now. The row does not
// follow later changes; the next render() replaces it.
QWidget *PrintersCard::row(const PrinterProfile &profile)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("printer-row-") + profile.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(
        settingsIconBox(transportIcon(profile.transport), QColor(AppColors::primary), 40));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameLine = new QHBoxLayout;
    auto *name = new ElidedLabel(profile.name);
    name->setObjectName(QStringLiteral("printerName"));
    nameLine->addWidget(name, 1);
    // The name has the stretch, so it gives up width and is elided while the pill keeps its size.
    if (_state->isDefault(profile)) {
        auto *pill = new StatusPill(text("printers.default"), QColor(AppColors::success));
        pill->setObjectName(QStringLiteral("printerDefault"));
        nameLine->addWidget(pill);
    }
    texts->addLayout(nameLine);
    auto *subtitle = new ElidedLabel(printerSubtitle(profile, *_app.translator));
    subtitle->setObjectName(QStringLiteral("printerSubtitle"));
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // A spinner takes the place of the actions button while this printer is being tested, so the
    // row offers no second test, edit or delete until a later render() finds the test over.
    if (_state->isTesting(profile.id)) {
        auto *spinner = new ProgressRing(20, 2, QColor(AppColors::primary));
        spinner->setObjectName(QStringLiteral("printerTesting"));
        line->addWidget(spinner);
    } else {
        auto *menu = new QToolButton;
        menu->setObjectName(QStringLiteral("printerActions"));
        menu->setIcon(IconView::toIcon(AppIcons::moreHoriz, 20, QColor(AppColors::muted)));
        menu->setToolTip(text("common.actions"));
        menu->setAccessibleName(text("common.actions"));
        // The profile is captured by value: the reference given to row() points into the
        // provider's list, which may have changed by the time of the click.
        connect(menu, &QToolButton::clicked, this,
                [this, menu, profile] { openMenu(menu, profile); });
        line->addWidget(menu);
    }
    return row;
}

// The menu belongs to the card and not to the row, so a rebuild that deletes the anchor button
// leaves an open menu in place. It deletes itself on closing.
void PrintersCard::openMenu(QWidget *anchor, const PrinterProfile &profile)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("printerMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Captures by reference, which holds because it is called only before this method returns. The
    // action handlers below outlive the method and therefore copy the profile.
    const auto entry = [&](const char *name, char16_t icon, const char *key, QRgb colour) {
        QAction *action = menu->addAction(IconView::toIcon(icon, 18, QColor(colour)), text(key));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    connect(entry("test", AppIcons::print, "printers.testPrint", AppColors::text),
            &QAction::triggered, this, [this, profile] { reported(testPrint(profile)); });
    // The printer that is already the default gets no such entry.
    if (!_state->isDefault(profile))
        connect(entry("default", AppIcons::checkCircle, "printers.makeDefault", AppColors::text),
                &QAction::triggered, this, [this, profile] { _state->makeDefault(profile); });
    connect(entry("edit", AppIcons::edit, "common.edit", AppColors::text), &QAction::triggered,
            this, [this, profile] { reported(edit(profile)); });
    connect(entry("delete", AppIcons::deleteOutline, "common.delete", AppColors::error),
            &QAction::triggered, this, [this, profile] { reported(remove(profile)); });
    // The point is the anchor's lower left corner: for a button 28 pixels high it is (0, 28) in
    // the button's own coordinates. popup() returns at once, unlike exec(), so no nested event
    // loop runs inside the click handler.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QCoro::Task<> PrintersCard::add()
{
    QPointer self(this);
    QWidget *context = this;
    const std::optional<PrinterProfile> saved = co_await showPrinterWizard(context, _app);
    // The pointer is tested before anything of the card is touched, as the card may have gone
    // while the wizard was open. Closing without saving gives no profile and no message.
    if (self && saved)
        AppSnackBar::showOver(this, text("printers.saved"));
}

// The profile is passed by value so that the coroutine owns it. Nothing of the card is used after
// the wait, so no QPointer is needed, and the wizard's result is dropped without a message.
QCoro::Task<> PrintersCard::edit(PrinterProfile profile)
{
    QWidget *context = this;
    std::optional<PrinterProfile> existing = std::move(profile);
    co_await showPrinterWizard(context, _app, std::move(existing));
}

QCoro::Task<> PrintersCard::remove(PrinterProfile profile)
{
    QPointer self(this);
    ConfirmationOptions options;
    options.title = text("printers.deleteTitle");
    options.message = _app.translator->trParams(QStringLiteral("printers.deleteDesc"),
                                                {{QStringLiteral("name"), profile.name}});
    options.confirmText = text("common.delete");
    options.variant = ConfirmationVariant::destructive;
    QWidget *context = this;
    const bool confirmed = co_await showConfirmationDialog(context, std::move(options));
    // The profile in the coroutine's frame is still the one the user was asked about, even if the
    // list changed while the dialog was open.
    if (self && confirmed)
        _state->remove(profile);
}

// The outcome is not returned: it arrives through the testSent and testFailed signals connected in
// the constructor.
QCoro::Task<> PrintersCard::testPrint(PrinterProfile profile)
{
    const QString language = _app.translator->language();
    co_await _state->testPrint(std::move(profile), language);
}

} // namespace corvanta
