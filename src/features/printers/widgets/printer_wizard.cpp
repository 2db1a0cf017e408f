/*
 * Runs the dialog that takes the user through role, connection, details and paper, while the
 * provider holds all the state. Clicks and typed text go into the provider, and its changed signal
 * runs render(), which discards the body and builds the current step again from that state.
 * Asynchronous work goes through run(), which reports whatever is thrown. The dialog closes with
 * the saved profile or with an empty value, and result() turns this into an optional for the
 * caller.
 */
#include "features/printers/widgets/printer_wizard.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/fitting_scroll_area.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/printers/providers/printer_wizard_provider.h"
#include "features/printers/widgets/big_option.h"
#include "features/printers/widgets/toggle_row.h"
#include "features/printers/widgets/transport_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

using Step = PrinterWizardProvider::Step;
using BtState = PrinterWizardProvider::BtState;

constexpr int kPadding = 20;
constexpr int kIconSize = 20;

const char *stepTitleKey(Step step)
{
    switch (step) {
    case Step::type:
        return "printers.stepType";
    case Step::connection:
        return "printers.stepConnection";
    case Step::details:
        return "printers.stepDetails";
    case Step::paper:
        return "printers.stepPaper";
    }
    // Reached only by a value outside the enum. Leaving out a default case lets the compiler warn
    // when a step is added without a title.
    return "";
}

// The title and description of each way of reaching a printer. USB is no longer offered for a
// new printer, but a stored USB profile is still named by it.
std::pair<const char *, const char *> transportTextKeys(PrinterTransportType transport)
{
    switch (transport) {
    case PrinterTransportType::network:
        return {"printers.connNetwork", "printers.connNetworkDesc"};
    case PrinterTransportType::bluetooth:
        return {"printers.connBluetooth", "printers.connBluetoothDesc"};
    case PrinterTransportType::usb:
        return {"printers.connUsb", "printers.connUsbDesc"};
    case PrinterTransportType::system:
        return {"printers.connSystem", "printers.connSystemDesc"};
    }
    return {"", ""};
}

// The option has no parent yet. Adding it to a step's layout hands it to the step widget, which
// destroys it at the next redraw.
BigOption *option(const QString &objectName, char16_t icon, const QString &title,
                  const QString &description, bool selected)
{
    auto *option = new BigOption(icon, title, description, selected);
    option->setObjectName(objectName);
    return option;
}

QPushButton *chip(const QString &objectName, const QString &text, bool selected)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("choice"));
    button->setProperty("wizardChip", true);
    // A click toggles the chip by itself, and no button group keeps the chips exclusive. Which
    // chip is marked is settled by building them again from the state.
    button->setCheckable(true);
    button->setChecked(selected);
    return button;
}

QLabel *fieldLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setProperty("muted", true);
    return label;
}

QLineEdit *field(const QString &objectName, const QString &value, bool mono)
{
    auto *edit = new QLineEdit(value);
    edit->setObjectName(objectName);
    // The style sheet sets the size; the face is the bundled monospaced one.
    if (mono)
        edit->setFont(AppFonts::monoFont(14));
    return edit;
}

QString sizeText(int widthMm, int heightMm)
{
    return QStringLiteral("%1×%2 mm").arg(widthMm).arg(heightMm);
}

} // namespace

// The provider is a child of the dialog, so it goes away with it, and so do the connections that
// use it as their context. The app is held by reference and has to outlive the dialog.
PrinterWizard::PrinterWizard(QWidget *context, AppContext &app, BluetoothPrinting &bluetooth,
                             std::optional<PrinterProfile> existing)
    : SheetDialog(context, kMaximumWidth)
    , _app(app)
    , _state(new PrinterWizardProvider(app, bluetooth, std::move(existing), this))
    , _title(new QLabel(this))
    , _error(new QLabel(this))
{
    setObjectName(QStringLiteral("printerWizard"));
    _title->setObjectName(QStringLiteral("wizardTitle"));
    _title->setProperty("textStyle", QStringLiteral("titleMedium"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("wizardClose"));
    close->setIcon(IconView::toIcon(AppIcons::close, kIconSize, QColor(AppColors::muted)));
    close->setAccessibleName(text("common.close"));
    // An empty value stands for leaving without saving, the same as in goBack().
    connect(close, &QToolButton::clicked, this, [this] { closeWith(QVariant()); });
    auto *header = new QHBoxLayout;
    header->addWidget(_title, 1);
    header->addWidget(close);

    // Stays for the life of the dialog. Only the step widget inside it is replaced, so the title,
    // the error and the buttons sit outside the scrolled part and are not rebuilt.
    auto *bodyHolder = new QWidget;
    _bodyColumn = new QVBoxLayout(bodyHolder);
    _bodyColumn->setContentsMargins(0, 0, 0, 0);
    _error->setObjectName(QStringLiteral("wizardError"));
    _error->setWordWrap(true);
    _error->setProperty("tone", QStringLiteral("error"));
    auto *scroll = new FittingScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(bodyHolder);

    auto *backButton = new QPushButton(this);
    // render() looks this button and wizardNext up by object name and uses the result directly, so
    // a new name has to be entered there too.
    backButton->setObjectName(QStringLiteral("wizardBack"));
    backButton->setProperty("variant", QStringLiteral("outlined"));
    auto *nextButton = new QPushButton(this);
    nextButton->setObjectName(QStringLiteral("wizardNext"));
    connect(backButton, &QPushButton::clicked, this, &PrinterWizard::goBack);
    // The same button moves on and, on the paper step, saves. It never closes the dialog itself;
    // that waits for the provider's saved signal.
    connect(nextButton, &QPushButton::clicked, this, [this] { run(_state->next()); });
    auto *footer = new QHBoxLayout;
    footer->setSpacing(12);
    footer->addWidget(backButton, 1);
    footer->addWidget(nextButton, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(scroll, 1);
    layout->addWidget(_error);
    layout->addLayout(footer);

    // Connected before any loading starts, because a task runs at once up to its first wait and
    // may already emit changes by then.
    connect(_state, &PrinterWizardProvider::changed, this, &PrinterWizard::render);
    connect(_state, &PrinterWizardProvider::saved, this,
            [this](const PrinterProfile &profile) { closeWith(QVariant::fromValue(profile)); });
    // Editing a printer that is not reached over the network starts the device search here,
    // without waiting for the user to choose a connection.
    if (_state->isEdit() && _state->transport() != PrinterTransportType::network)
        run(_state->loadDevices());
    // Draws the first step, which must not depend on the provider happening to emit a change.
    render();
}

QCoro::Task<std::optional<PrinterProfile>> PrinterWizard::result()
{
    const QVariant value = co_await ask();
    // The empty value of a cancelled dialog cannot be converted to a profile, so the caller gets
    // nullopt. Only the handler of the saved signal closes with a profile inside.
    if (!value.canConvert<PrinterProfile>())
        co_return std::nullopt;
    co_return value.value<PrinterProfile>();
}

QString PrinterWizard::text(const char *key) const
{
    return _app.translator->tr(QString::fromLatin1(key));
}

void PrinterWizard::render()
{
    const Step step = _state->step();
    _title->setText(text(stepTitleKey(step)));
    // Tells whether the left button leaves the wizard from this step. At the details step a new
    // printer gives false and the button reads Back, while an edited one gives true and it reads
    // Cancel. This has to agree with the provider's back(), whose result decides whether goBack()
    // really closes.
    const bool leftCloses = step == Step::type || (_state->isEdit() && step == Step::details);
    findChild<QPushButton *>(QStringLiteral("wizardBack"))
        ->setText(text(leftCloses ? "common.cancel" : "common.back"));
    findChild<QPushButton *>(QStringLiteral("wizardNext"))
        ->setText(text(step == Step::paper ? "common.save" : "common.next"));
    // Holds a translation key, not a finished text, and is translated at each redraw. Without an
    // error the label is hidden and takes no room in the layout.
    const std::optional<QString> &error = _state->error();
    _error->setVisible(error.has_value());
    _error->setText(error ? _app.translator->tr(*error) : QString());
    // The old step goes before the new one is built, so object names such as hostField exist once
    // at a time. Focus and cursor go with it, which is why the text fields must not cause a redraw
    // on each keystroke.
    delete _body;
    _body = buildStep();
    _bodyColumn->addWidget(_body);
}

QWidget *PrinterWizard::buildStep()
{
    switch (_state->step()) {
    case Step::type:
        return typeStep();
    case Step::connection:
        return connectionStep();
    case Step::details:
        return detailsStep();
    case Step::paper:
        return paperStep();
    }
    // Gives render() a widget to add even for a value outside the enum.
    return new QWidget;
}

QWidget *PrinterWizard::typeStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](PrinterRole role, const char *name, const char *title, const char *desc) {
        BigOption *button = option(QString::fromLatin1(name), AppIcons::receiptLong, text(title),
                                   text(desc), _state->role() == role);
        // The role is captured by value, because the parameter of add is long gone when the click
        // arrives. Every handler built inside such a helper has to follow this.
        connect(button, &BigOption::clicked, _state, [this, role] { _state->chooseRole(role); });
        column->addWidget(button);
    };
    add(PrinterRole::receipt, "roleReceipt", "printers.receiptRole", "printers.typeReceiptDesc");
    add(PrinterRole::label, "roleLabel", "printers.labelRole", "printers.typeLabelDesc");
    column->addStretch();
    return step;
}

QWidget *PrinterWizard::connectionStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](PrinterTransportType transport, const char *name) {
        const auto [title, desc] = transportTextKeys(transport);
        BigOption *button = option(QString::fromLatin1(name), transportIcon(transport), text(title),
                                   text(desc), _state->transport() == transport);
        connect(button, &BigOption::clicked, _state,
                [this, transport] { _state->chooseTransport(transport); });
        column->addWidget(button);
    };
    add(PrinterTransportType::network, "connNetwork");
    add(PrinterTransportType::bluetooth, "connBluetooth");
    add(PrinterTransportType::system, "connSystem");
    column->addStretch();
    return step;
}

QWidget *PrinterWizard::detailsStep()
{
    // Asked first, because a network printer is typed in by address and port and has no device
    // list to wait for.
    if (_state->transport() == PrinterTransportType::network)
        return networkDetails();
    // The ring stands in for the whole picker, so no entry of an earlier search can be tapped
    // while a new one runs.
    if (_state->loadingDevices()) {
        auto *loading = new QWidget;
        loading->setObjectName(QStringLiteral("devicesLoading"));
        auto *column = new QVBoxLayout(loading);
        column->setContentsMargins(0, 24, 0, 24);
        column->addWidget(new ProgressRing(24, 3, QColor(AppColors::primary)), 0, Qt::AlignCenter);
        return loading;
    }
    return devicePicker();
}

QWidget *PrinterWizard::networkDetails()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *hostColumn = new QVBoxLayout;
    hostColumn->addWidget(fieldLabel(text("printers.ipAddress")));
    QLineEdit *host = field(QStringLiteral("hostField"), _state->host, true);
    host->setPlaceholderText(QStringLiteral("192.168.0.100"));
    // Fires for the user's typing only. The text is stored as it stands and nothing is redrawn, so
    // the field keeps its cursor; a later redraw fills it again from the stored value.
    connect(host, &QLineEdit::textEdited, _state, [this](const QString &v) { _state->host = v; });
    hostColumn->addWidget(host);
    auto *portColumn = new QVBoxLayout;
    portColumn->addWidget(fieldLabel(text("printers.port")));
    QLineEdit *port = field(QStringLiteral("portField"), _state->port, true);
    connect(port, &QLineEdit::textEdited, _state, [this](const QString &v) { _state->port = v; });
    portColumn->addWidget(port);
    row->addLayout(hostColumn, 3);
    row->addLayout(portColumn, 1);
    column->addLayout(row);

    auto *test = new QPushButton(text("printers.testConnection"));
    test->setObjectName(QStringLiteral("testConnection"));
    test->setProperty("variant", QStringLiteral("outlined"));
    test->setIcon(_state->testing()
                      ? ProgressRing::toIcon(16, 2, QColor(AppColors::primary))
                      : IconView::toIcon(AppIcons::router, 16, QColor(AppColors::primary)));
    // Keeps a second test from being started by this button while one runs. It becomes usable
    // again when a redraw finds the test over.
    test->setEnabled(!_state->testing());
    connect(test, &QPushButton::clicked, this, [this] { run(_state->testConnection()); });
    column->addWidget(test, 0, Qt::AlignLeft);
    if (_state->testOk() == true)
        column->addWidget(connectionOk());
    column->addStretch();
    return step;
}

QPushButton *PrinterWizard::smallButton(const char *objectName, char16_t icon, const char *key)
{
    auto *button = new QPushButton(text(key));
    button->setObjectName(QString::fromLatin1(objectName));
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setIcon(IconView::toIcon(icon, 16, QColor(AppColors::primary)));
    return button;
}

// Explains why there are no devices to pick and offers to search again. The button always calls
// loadDevices(), whatever its caption, so the one that reads as allowing access also works by
// starting a new search. The last argument has three states: nullopt leaves the settings button
// out, while false and true both show it and are passed on to openBluetoothSettings().
void PrinterWizard::addNotice(QVBoxLayout *column, const char *key, const char *buttonKey,
                              std::optional<bool> settingsPrivacy)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("devicesNoticePanel"));
    panel->setProperty("card", true);
    auto *inside = new QVBoxLayout(panel);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->addWidget(
        new IconView(transportIcon(_state->transport()), 28, QColor(AppColors::muted)), 0,
        Qt::AlignHCenter);
    auto *label = new QLabel(text(key));
    label->setObjectName(QStringLiteral("devicesNotice"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    inside->addWidget(label);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *reload = smallButton("devicesRefresh", AppIcons::refresh, buttonKey);
    connect(reload, &QPushButton::clicked, this, [this] { run(_state->loadDevices()); });
    buttons->addWidget(reload);
    // Tests whether a value is present, not whether it is true: an argument of false still adds
    // the button.
    if (settingsPrivacy)
        buttons->addWidget(settingsButton(*settingsPrivacy));
    buttons->addStretch();
    inside->addLayout(buttons);
    column->addWidget(panel);
}

QPushButton *PrinterWizard::settingsButton(bool privacy)
{
    QPushButton *button =
        smallButton("btOpenSettings", AppIcons::settings, "printers.btOpenSettings");
    connect(button, &QPushButton::clicked, this,
            [this, privacy] { run(_state->openBluetoothSettings(privacy)); });
    return button;
}

QWidget *PrinterWizard::devicePicker()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    const PrinterTransportType transport = _state->transport();
    const bool bluetooth = transport == PrinterTransportType::bluetooth;
    const QList<PrinterWizardProvider::Entry> entries = _state->entries();
    // The two Bluetooth states come before the check for an empty list, since they name the cause
    // where the general notice could only say that nothing was found. In either state entries are
    // not shown, even if there are some.
    if (bluetooth && _state->btState() == BtState::needsPermission) {
        addNotice(column, "printers.btPermissionNeeded", "printers.btAllow", true);
    } else if (bluetooth && _state->btState() == BtState::off) {
        addNotice(column, "printers.btOff", "printers.refresh", false);
    } else if (entries.isEmpty()) {
        // Over Bluetooth an empty list gives the Bluetooth text and a settings button called with
        // false. Over USB or the system it gives that transport's own text and no settings button.
        addNotice(column,
                  bluetooth                                ? "printers.noDevicesBtDesc"
                  : transport == PrinterTransportType::usb ? "printers.noDevicesUsbDesc"
                                                           : "printers.noDevicesSystemDesc",
                  "printers.refresh", bluetooth ? std::optional<bool>(false) : std::nullopt);
    } else {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const PrinterWizardProvider::Entry &entry = entries[i];
            QString sub = entry.sub;
            // A doubtful device stays selectable. It is only marked, by this addition and by the
            // warning icon, and addBluetoothVerify() warns again once it is chosen.
            if (entry.suspect)
                sub += QStringLiteral(" · ") + text("printers.btNotPrinter");
            // The index serves only for object names such as device0 and device1. The choice
            // itself goes by address, so it does not depend on the order of a new search.
            BigOption *button =
                option(QStringLiteral("device%1").arg(i),
                       entry.suspect ? AppIcons::warningAmber : AppIcons::print, entry.label, sub,
                       _state->selectedAddress() == entry.address);
            // Address and label are copied into the handler, because the entry refers into a local
            // list that is destroyed when this method returns.
            connect(button, &BigOption::clicked, _state,
                    [this, address = entry.address, label = entry.label] {
                        _state->chooseDevice(address, label);
                    });
            column->addWidget(button);
        }
        QPushButton *refresh = smallButton("devicesRefresh", AppIcons::refresh, "printers.refresh");
        connect(refresh, &QPushButton::clicked, this, [this] { run(_state->loadDevices()); });
        column->addWidget(refresh, 0, Qt::AlignLeading);
        // The test needs a chosen device, so its button appears only after a tap on an entry has
        // led to a redraw.
        if (bluetooth && _state->selectedAddress())
            addBluetoothVerify(column);
    }
    column->addStretch();
    return step;
}

void PrinterWizard::addBluetoothVerify(QVBoxLayout *column)
{
    // The warning lasts until a test succeeds. A doubtful device that is untested or has failed
    // shows it above the test button; after a success it gives way to the confirmation below the
    // button.
    if (_state->selectedIsSuspect() && _state->testOk() != true) {
        auto *warn = new QLabel(text("printers.btNotPrinterWarn"));
        warn->setObjectName(QStringLiteral("btWarning"));
        warn->setWordWrap(true);
        warn->setProperty("tone", QStringLiteral("warning"));
        column->addWidget(warn);
    }
    QPushButton *test =
        smallButton("testBluetooth", AppIcons::bluetooth, "printers.testConnection");
    // Replaces the Bluetooth icon set by smallButton() with a ring for as long as the test runs.
    if (_state->testing())
        test->setIcon(ProgressRing::toIcon(16, 2, QColor(AppColors::primary)));
    test->setEnabled(!_state->testing());
    connect(test, &QPushButton::clicked, this, [this] { run(_state->testBluetooth()); });
    column->addWidget(test, 0, Qt::AlignLeading);
    if (_state->testOk() == true)
        column->addWidget(connectionOk());
}

QLabel *PrinterWizard::connectionOk()
{
    auto *ok = new QLabel(text("printers.connectionOk"));
    ok->setObjectName(QStringLiteral("connectionOk"));
    ok->setProperty("tone", QStringLiteral("success"));
    return ok;
}

QWidget *PrinterWizard::paperStep()
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(fieldLabel(text("printers.printerName")));
    QLineEdit *name = field(QStringLiteral("nameField"), _state->name, false);
    connect(name, &QLineEdit::textEdited, _state, [this](const QString &v) { _state->name = v; });
    column->addWidget(name);
    if (_state->role() == PrinterRole::receipt) {
        column->addWidget(fieldLabel(text("printers.paperWidth")));
        auto *chips = new QHBoxLayout;
        for (int width : PrinterWizardProvider::kReceiptWidths) {
            QPushButton *button =
                chip(QStringLiteral("width%1").arg(width), QStringLiteral("%1 mm").arg(width),
                     _state->paperWidthMm == width);
            connect(button, &QPushButton::clicked, _state, [this, width] {
                // Stored before notify(), so that whatever is drawn in response reads the new
                // width.
                _state->paperWidthMm = width;
                _state->notify();
            });
            chips->addWidget(button, 1);
        }
        column->addLayout(chips);
        // The handler keeps a pointer to a member of the provider. With the provider as the
        // context, the connection ends when that member does, so the pointer is not used after it.
        // The switch is written through without notify().
        const auto toggle = [&](const char *objectName, const char *title, const char *desc,
                                bool *value) {
            auto *row = new ToggleRow(text(title), text(desc));
            row->setObjectName(QString::fromLatin1(objectName));
            row->setChecked(*value);
            connect(row, &ToggleRow::toggled, _state, [value](bool on) { *value = on; });
            column->addWidget(row);
        };
        toggle("autoCut", "printers.autoCut", "printers.autoCutDesc", &_state->autoCut);
        toggle("drawerKick", "printers.drawerKick", "printers.drawerKickDesc", &_state->drawerKick);
    } else {
        column->addWidget(fieldLabel(text("printers.labelSize")));
        auto *chipsHolder = new QWidget;
        auto *chips = new FlowLayout(chipsHolder);
        for (const PrinterWizardProvider::Size size : PrinterWizardProvider::kLabelSizes) {
            // A custom size marks only the custom chip, even when its numbers equal a listed size.
            // Without the first condition two chips could be marked at once.
            const bool marked = !_state->labelCustom && _state->paperWidthMm == size.widthMm &&
                                _state->labelHeightMm == size.heightMm;
            // A size of 58 by 40 would get the name size58x40, with a plain letter x, and the text
            // "58×40 mm".
            QPushButton *button =
                chip(QStringLiteral("size%1x%2").arg(size.widthMm).arg(size.heightMm),
                     sizeText(size.widthMm, size.heightMm), marked);
            connect(button, &QPushButton::clicked, _state,
                    [this, size] { _state->chooseLabelSize(size); });
            chips->addWidget(button);
        }
        QPushButton *custom =
            chip(QStringLiteral("sizeCustom"), text("printers.labelCustom"), _state->labelCustom);
        // Passing no size is how the custom choice is told apart from the listed ones.
        connect(custom, &QPushButton::clicked, _state,
                [this] { _state->chooseLabelSize(std::nullopt); });
        chips->addWidget(custom);
        column->addWidget(chipsHolder);
        // Custom sizes are edited as text, apart from the numeric width and height that the listed
        // sizes are compared with.
        if (_state->labelCustom) {
            auto *row = new QHBoxLayout;
            const auto sizeField = [&](const char *objectName, const char *key, QString *value) {
                auto *holder = new QVBoxLayout;
                holder->addWidget(fieldLabel(text(key)));
                QLineEdit *edit = field(QString::fromLatin1(objectName), *value, false);
                // Only a hint to input methods such as an on-screen keyboard, not a validator. The
                // stored text may hold anything and has to be checked where it is read as a
                // number.
                edit->setInputMethodHints(Qt::ImhDigitsOnly);
                connect(edit, &QLineEdit::textEdited, _state,
                        [value](const QString &typed) { *value = typed; });
                holder->addWidget(edit);
                row->addLayout(holder);
            };
            sizeField("customWidth", "printers.widthMm", &_state->customWidth);
            sizeField("customHeight", "printers.heightMm", &_state->customHeight);
            column->addLayout(row);
        }
    }
    column->addStretch();
    return step;
}

void PrinterWizard::goBack()
{
    // The provider steps back by itself. True means that the wizard is to be left, and it then
    // closes with the empty value.
    if (_state->back())
        closeWith(QVariant());
}

// Lets click handlers start a task without awaiting it. The task is taken by value, so it lives in
// this coroutine's frame until it ends. Since the callers drop the returned task, an exception
// would otherwise go unnoticed; here it is reported and goes no further. Nothing after the wait
// uses a member, so this coroutine itself does not need the dialog to be still there.
QCoro::Task<> PrinterWizard::run(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printer wizard"));
    }
}

QCoro::Task<std::optional<PrinterProfile>> showPrinterWizard(QWidget *context, AppContext &app,
                                                             std::optional<PrinterProfile> existing)
{
    // Stands in when the app has no Bluetooth support, so the wizard can take a reference and
    // needs no null checks. It is static because the reference is used beyond this call's first
    // wait.
    static UnavailableBluetoothPrinting noBluetooth;
    BluetoothPrinting &bluetooth = app.bluetoothPrinting ? *app.bluetoothPrinting : noBluetooth;
    auto *wizard = new PrinterWizard(context, app, bluetooth, std::move(existing));
    std::optional<PrinterProfile> saved = co_await wizard->result();
    co_return saved;
}

} // namespace corvanta
