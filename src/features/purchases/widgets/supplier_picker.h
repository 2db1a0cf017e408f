#pragma once

#include "features/purchases/utils/supplier_picker_rows.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvanta {

class Translator;
struct FormatContext;

// Chooses the supplier of a purchase: a supplier of the book, a vendor name used before, or the
// typed name as a new supplier. The arrows move the highlight, Enter takes it.
class SupplierPicker : public QWidget
{
    Q_OBJECT

public:
    SupplierPicker(const Translator &translator, const FormatContext &format,
                   QList<SupplierPickerRow> rows, QString currentName, QWidget *parent = nullptr);

    // The chosen name, or none when closed without a choice; a dialog from a width of 640, else
    // a sheet.
    static QCoro::Task<std::optional<QString>> pick(QWidget *context, const Translator &translator,
                                                    const FormatContext &format,
                                                    QList<SupplierPickerRow> rows,
                                                    QString currentName);

    int highlight() const { return _highlight; }
    QLineEdit *searchBox() const { return _search; }

Q_SIGNALS:
    void picked(const QString &name);
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int entryCount() const;
    void submit();
    void showEntries();
    QWidget *entry(const SupplierPickerRow &row, int index);
    QWidget *addNewEntry(int index);

    const Translator &_translator;
    const FormatContext &_format;
    QList<SupplierPickerRow> _rows;
    QString _currentKey;
    QLineEdit *_search;
    QLabel *_caption;
    QWidget *_entries;
    QVBoxLayout *_entriesLayout;
    QWidget *_footer;
    QList<SupplierPickerRow> _matches;
    QString _typed;
    bool _offerNew = false;
    int _highlight = 0;
};

} // namespace corvanta
