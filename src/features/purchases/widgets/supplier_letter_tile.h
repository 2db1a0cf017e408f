#pragma once

#include <QWidget>

namespace corvanta {

// A supplier's first letter on a rounded square: rose while the shop owes the supplier, teal
// otherwise.
class SupplierLetterTile : public QWidget
{
    Q_OBJECT

public:
    SupplierLetterTile(const QString &name, bool owes, int side, QWidget *parent = nullptr);

    const QString &letter() const { return _letter; }
    bool owes() const { return _owes; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _letter;
    bool _owes;
};

} // namespace corvanta
