#include "features/purchases/widgets/supplier_form_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

SupplierFormDialog::SupplierFormDialog(QWidget *context, AppContext &app,
                                       std::optional<Supplier> supplier)
    : SheetDialog(context, 480)
    , _app(app)
    , _supplier(std::move(supplier))
    , _name(new QLineEdit(_supplier ? _supplier->name : QString()))
    , _phone(new QLineEdit(_supplier ? _supplier->phone.value_or(QString()) : QString()))
    , _notes(new QLineEdit(_supplier ? _supplier->notes.value_or(QString()) : QString()))
{
    setObjectName(QStringLiteral("supplierFormDialog"));
    const Translator &translator = *app.translator;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    auto *title = new QLabel(translator.tr(_supplier ? QStringLiteral("suppliers.editTitle")
                                                     : QStringLiteral("suppliers.addTitle")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(title);
    const auto field = [&](QLineEdit *edit, const char *name, const char *label, int limit) {
        auto *caption = new QLabel(translator.tr(QString::fromLatin1(label)).toUpper());
        caption->setProperty("authFieldLabel", true);
        layout->addWidget(caption);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(limit);
        layout->addWidget(edit);
    };
    field(_name, "supplierName", "suppliers.name", 100);
    field(_phone, "supplierPhone", "suppliers.phone", 30);
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    field(_notes, "supplierNotes", "expenses.notes", 500);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("supplierCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    auto *saveButton = new QPushButton(translator.tr(QStringLiteral("common.save")));
    saveButton->setObjectName(QStringLiteral("supplierSave"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!_saving)
            closeWith({});
    });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(saveButton, 1);
    layout->addLayout(buttons);
}

QCoro::Task<std::optional<Supplier>> SupplierFormDialog::show(QWidget *context, AppContext &app,
                                                              std::optional<Supplier> supplier)
{
    auto *dialog = new SupplierFormDialog(context, app, std::move(supplier));
    const std::optional<Supplier> saved = co_await dialog->answer();
    co_return saved;
}

QCoro::Task<std::optional<Supplier>> SupplierFormDialog::answer()
{
    const QVariant value = co_await ask();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<Supplier>();
}

QCoro::Task<> SupplierFormDialog::save()
{
    const Translator &translator = *_app.translator;
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        AppToast::error(this, translator.tr(QStringLiteral("suppliers.nameRequired")));
        co_return;
    }
    if (_saving)
        co_return;
    QPointer self(this);
    _saving = true;
    setDismissible(false);
    PurchasesApiService api(*_app.api);
    const QString phone = _phone->text().trimmed();
    const QString notes = _notes->text().trimmed();
    try {
        Supplier saved;
        if (_supplier) {
            const QString id = _supplier->id;
            saved = co_await api.updateSupplier(id, name, notes, phone);
        } else {
            saved = co_await api.createSupplier(name, notes, phone);
        }
        if (!self)
            co_return;
        AppToast::success(this, translator.tr(QStringLiteral("suppliers.saved")));
        closeWith(QVariant::fromValue(saved));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: save"));
        if (!self)
            co_return;
        _saving = false;
        setDismissible(true);
        AppToast::error(this,
                        writeErrorMessage(translator, failure,
                                          translator.tr(QStringLiteral("suppliers.saveError"))));
    }
}

} // namespace corvanta
