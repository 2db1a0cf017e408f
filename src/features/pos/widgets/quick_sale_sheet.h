#pragma once

#include "core/widgets/numpad_sheet.h"

#include <QMetaType>
#include <QString>

#include <QCoroTask>

#include <optional>

class QLineEdit;

namespace corvanta {

class NumpadAmountDisplay;
class NumpadConfirmButton;
class Translator;
struct FormatContext;

// A sale of something the catalogue lacks: its price as typed, not rounded, and what it was.
struct QuickSaleResult
{
    double amount = 0;
    std::optional<QString> note;
};

// Takes the price of an item that is not in the catalogue and an optional note for the till to
// add as an ad-hoc line. Typed digits go to the pad unless the note field has the focus.
class QuickSaleSheet : public NumpadSheetBody
{
    Q_OBJECT

public:
    QuickSaleSheet(const Translator &translator, const FormatContext &format,
                   QWidget *parent = nullptr);

    // Opens the sheet over the window of `context`; completes with what was confirmed, or with
    // none when the sheet was closed without it.
    static QCoro::Task<std::optional<QuickSaleResult>>
    show(QWidget *context, const Translator &translator, const FormatContext &format);

Q_SIGNALS:
    void confirmed(const corvanta::QuickSaleResult &result);

protected:
    void handleNumpad(const QString &key) override;
    void handleConfirm() override;
    // Only while the sheet itself holds the focus: typing in the note goes into the note.
    bool padTakesKeys() const override { return hasFocus(); }

private:
    QWidget *buildHeader();
    QWidget *buildTradeoffNote();
    void refresh();

    const Translator &_translator;
    const FormatContext &_format;
    QString _typed;
    NumpadAmountDisplay *_display;
    QLineEdit *_note;
    NumpadConfirmButton *_confirm;
};

} // namespace corvanta

Q_DECLARE_METATYPE(corvanta::QuickSaleResult)
