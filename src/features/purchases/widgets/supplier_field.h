#pragma once

#include "domain/supplier.h"

#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corvanta {

class Router;
class Translator;
class WindowSize;
struct FormatContext;

// The supplier of a new purchase: the chosen name as a card (with the book's supplier when the
// name is one of it), or a trigger that opens the supplier picker. Its only output is the name,
// given to `setName`; the form works out again whether it is a supplier of the book.
class SupplierField : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        QString vendorName;
        QList<Supplier> suppliers;
        QStringList vendorNames;
        std::optional<Supplier> matched;
    };

    SupplierField(const Translator &translator, const FormatContext &format, Router &router,
                  Inputs inputs, std::function<void(const QString &)> setName,
                  QWidget *parent = nullptr);

    // The chosen name goes to `setName` even when the field is gone by then, so `setName` checks
    // that its receiver still exists.
    QCoro::Task<> open();

private:
    void build(int windowWidth);
    QWidget *emptyTrigger();
    QWidget *selectedCard(bool wide);
    QString balanceText() const;

    const Translator &_translator;
    const FormatContext &_format;
    Router &_router;
    Inputs _inputs;
    std::function<void(const QString &)> _setName;
    WindowSize *_window;
    QWidget *_content = nullptr;
    std::optional<bool> _builtWide;
};

} // namespace corvanta
