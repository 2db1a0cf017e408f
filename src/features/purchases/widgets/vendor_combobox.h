#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace corvanta {

// A free vendor name field that, while it has the focus, suggests under itself the known vendor
// names holding what was typed (any case, blanks kept; all of them while empty). Choosing one
// fills the field and takes the focus away, which closes the suggestions.
class VendorCombobox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanelMaxHeight = 250;

    VendorCombobox(QString text, QStringList vendorNames, const QString &hint,
                   QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    QString text() const;
    // The names suggested for the text as it stands, in the order of the known names.
    QStringList suggestions() const;
    bool isPanelShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSuggestions();
    void select(const QString &name);

    QStringList _vendorNames;
    QLineEdit *_field;
    QListWidget *_panel;
};

} // namespace corvanta
