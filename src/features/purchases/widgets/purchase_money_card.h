#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace corvanta {

class ElidedLabel;
class FittedLabel;

// One amount of a purchase's money: its upper-cased caption over the amount, on a white card, or
// on a card tinted with the amount's hue where that hue tells something (paid, still owed).
class PurchaseMoneyCard : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString label;
        QString amount;
        QRgb ink = 0;
        // The hue of a tinted card; none for a plain one.
        std::optional<QRgb> tint;
        // Larger type on wide windows.
        bool wide = true;
    };

    explicit PurchaseMoneyCard(const Options &options, QWidget *parent = nullptr);

    QColor fill() const;
    QColor border() const;
    ElidedLabel *caption() const { return _caption; }
    FittedLabel *amount() const { return _amount; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QRgb> _tint;
    ElidedLabel *_caption;
    FittedLabel *_amount;
};

} // namespace corvanta
