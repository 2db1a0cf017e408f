#pragma once

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QLineEdit;

namespace corvanta {

class ModalSheet;

// The bottom sheet that reads one barcode for a form: a header, the code reader and a cancel bar.
// The first code read closes it with that code; cancel, Escape or a tap outside close it with
// none. The reader is a plain entry that a keyboard-wedge scanner (or the user) types into and
// ends with Enter; the camera view belongs in the reader's place (see `codeReader`).
class BarcodeScannerSheet : public QWidget
{
    Q_OBJECT
public:
    // Share of the window height that the sheet asks for, room for a camera view.
    static constexpr double kHeightShare = 0.8;

    // Opens the sheet over the window of `context`; the trimmed code, or none.
    static QCoro::Task<std::optional<QString>> show(QWidget *context);

    explicit BarcodeScannerSheet(QWidget *context);

    QLineEdit *entry() const { return _entry; }

private:
    // The one place where codes come from: whatever stands here reports a code by `read`.
    QWidget *codeReader();
    void read(const QString &code);

    ModalSheet *_sheet;
    QLineEdit *_entry = nullptr;
};

} // namespace corvanta
