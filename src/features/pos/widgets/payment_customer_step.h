#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class GradientButton;
class PaymentModalProvider;
class Translator;
struct Customer;
struct FormatContext;

// The checkout's customer step: the total of the credit sale, then either the customer picker
// (search, list, add new) or the new-customer form. The picker works from the keys: Down goes
// from the search to the rows and along them, Up back, Enter picks the row at hand, and Enter in
// the search picks the one customer that is left.
class PaymentCustomerStep : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kListHeight = 240;

    PaymentCustomerStep(PaymentModalProvider &state, const Translator &translator,
                        const FormatContext &format, QWidget *parent = nullptr);

    QWidget *firstField() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPushButton *> rowButtons() const;
    void pickSoleMatch();
    QWidget *buildPicker();
    QWidget *buildForm();
    QWidget *customerRow(const Customer &customer);
    void refresh();
    void refreshRows();
    void formEdited();

    PaymentModalProvider &_state;
    const Translator &_translator;
    const FormatContext &_format;
    QLabel *_total;
    QWidget *_picker;
    QLineEdit *_search = nullptr;
    QVBoxLayout *_rows = nullptr;
    QWidget *_empty = nullptr;
    QStringList _shownRows;
    QWidget *_form;
    QLineEdit *_name = nullptr;
    QLineEdit *_phone = nullptr;
    GradientButton *_save = nullptr;
};

} // namespace corvanta
