#pragma once

#include "domain/barcode_records.h"

#include <QString>

#include <functional>

class QFont;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace corvanta {

class BarcodeManagerProvider;
class Translator;

// What a barcode row may do; each action takes the row's barcode.
struct BarcodeRowActions
{
    std::function<void(const ProductBarcode &)> setPrimary;
    std::function<void(const ProductBarcode &)> print;
    std::function<void(const ProductBarcode &)> beginEdit;
    std::function<void(const ProductBarcode &)> remove;
};

// What the edit row may do.
struct BarcodeEditActions
{
    std::function<void()> scan;
    std::function<void()> cancel;
    std::function<void(const ProductBarcode &)> save;
};

// Barcodes are read digit by digit: a fixed-width face.
QFont barcodeFont(int pixelSize);

// A small square icon button of the barcode section; `kind` is "plain", "delete" or "star".
QToolButton *barcodeAction(const QString &objectName, char16_t glyph, const QString &tooltip,
                           const QString &kind);

// A one-line input of the section; barcodes in the fixed-width face.
QLineEdit *barcodeInput(const QString &objectName, const QString &text, const QString &hint,
                        bool forBarcode);

// The filled button of a panel, showing that it waits while `busy`.
QPushButton *barcodePrimaryAction(const QString &objectName, const QString &label, char16_t glyph,
                                  bool busy);

// A barcode of the list: the primary star, the code with its tag and label, and its actions as
// the provider allows them.
QWidget *barcodeRow(const Translator &translator, const BarcodeManagerProvider &state,
                    const ProductBarcode &barcode, const BarcodeRowActions &actions);

// The barcode being edited: its code (read-only when it may not change) and label.
QWidget *barcodeEditRow(const Translator &translator, BarcodeManagerProvider &state,
                        const ProductBarcode &barcode, const BarcodeEditActions &actions);

} // namespace corvanta
