#pragma once

#include "features/products/data/product_form_data.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

namespace corvanta {

class BusyButton;
class IconView;
class AutoGenSwitch;
class PageActionBinding;
class TrackSwitch;
class PriceInput;
class UnitPicker;
struct AppContext;

// The product form: barcode, name, prices with the margin, stock, threshold, unit and loose goods,
// and the tax rate when the shop charges tax. It checks only that the name is not blank and that a
// selling price was given, each saying so at its field; the screen saves and hands a failure back
// with showError. A save cannot start while one runs.
class ProductForm : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool isEdit = false;
        // The product carries a generated barcode: it cannot be switched back to a typed one.
        bool hasCustomBarcode = false;
        QString submitLabel{};
        // A saved product's barcode list, shown in the barcode section instead of the field.
        QWidget *barcodeManager = nullptr;
        // Opens the camera for the barcode; without it the field has no scan button.
        std::function<void()> onScanBarcode{};
    };

    ProductForm(AppContext &app, ProductFormData initial, Options options,
                QWidget *parent = nullptr);

    const ProductFormData &data() const { return _data; }
    bool isDirty() const;
    void setSubmitting(bool submitting);
    bool isSubmitting() const { return _submitting; }
    // Shows the failure above the form; an empty text hides it.
    void showError(const QString &text);
    void submit();
    // The product's barcode changed through the barcode list: a save then keeps it.
    void setSavedBarcode(const QString &barcode) { _data.barcode = barcode; }
    // The camera is offered on narrow windows only: the screen gives the action or takes it away
    // as the window changes.
    void setOnScanBarcode(std::function<void()> onScanBarcode);

Q_SIGNALS:
    void submitted(const ProductFormData &data);
    void cancelled();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Below 640 the save button alone spans the width, kept clear of the last section; the page
    // header's back button stands in for cancel. The sections' inner spacing narrows too.
    void fitToWidth();
    // A section: its title and, under it, a one-line subtitle, both already translated.
    // The tile at the start of a section's header.
    struct SectionLook
    {
        char16_t icon;
        QRgb accent;
    };
    QWidget *card(const SectionLook &look, const QString &title, const QString &subtitle,
                  QWidget *trailing = nullptr);
    // The field under its caption in capitals; a red mark follows a required one, and a trailing
    // part stands at the caption's end.
    QWidget *labelled(const QString &labelKey, QWidget *field, bool required = false,
                      QWidget *trailing = nullptr);
    QWidget *labelledText(const QString &label, QWidget *field, bool required = false,
                          QWidget *trailing = nullptr);
    // The small grey help text under a field.
    QLabel *hint(const QString &key);
    void showLooseHint();
    // The loose-goods row: a tile, the title over the unit's hint, and the switch.
    QWidget *looseGoodRow();
    void showLooseState();
    QWidget *barcodeSection();
    QWidget *generalSection();
    QWidget *pricingSection();
    QWidget *inventorySection();
    QWidget *taxSection();
    QWidget *actionBar();
    // A field that a save needs filled: its box on the form, the field, and the message under it.
    struct RequiredField
    {
        QWidget *box;
        QLineEdit *field;
        QLabel *problem;
        std::function<bool()> filled;
    };
    void requireFilled(QWidget *box, QLineEdit *field, const QString &labelKey,
                       std::function<bool()> filled);
    static void showProblem(const RequiredField &required, bool shown);
    QString snapshot() const;
    void selectUnit(const QString &unit);
    void typeTaxRate(const QString &text);
    void showMargin();
    void showTaxChips();
    void showAutoGenerate();
    void showScanButton();

    AppContext &_app;
    Options _options;
    ProductFormData _data;
    QString _pristine;
    bool _submitting = false;
    QLabel *_error = nullptr;
    QLineEdit *_name = nullptr;
    QLabel *_nameCount = nullptr;
    QLineEdit *_barcode = nullptr;
    AutoGenSwitch *_autoGenerate = nullptr;
    PriceInput *_cost = nullptr;
    PriceInput *_selling = nullptr;
    QLabel *_margin = nullptr;
    QLabel *_marginLine = nullptr;
    QLineEdit *_stock = nullptr;
    QLineEdit *_threshold = nullptr;
    UnitPicker *_unit = nullptr;
    TrackSwitch *_loose = nullptr;
    QWidget *_looseRow = nullptr;
    IconView *_looseIcon = nullptr;
    QLabel *_looseHint = nullptr;
    QToolButton *_scanBarcode = nullptr;
    QLineEdit *_taxRate = nullptr;
    QList<QPushButton *> _taxChips;
    BusyButton *_save = nullptr;
    QPushButton *_cancel = nullptr;
    QHBoxLayout *_actionRow = nullptr;
    QSpacerItem *_actionSpacer = nullptr;
    QList<QLayout *> _sectionColumns;
    QList<RequiredField> _required;
    // Which width the sections' spacing was last set for: set again only when that changes, as
    // a layout whose margins change inside every resize never settles.
    std::optional<bool> _sectionsNarrow;
};

} // namespace corvanta
