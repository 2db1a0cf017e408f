#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace corvanta {

class Translator;

// A promotion card's figures for a price below the selling price, one cell each: the percent
// off in rose, what the customer saves in blue and, when the cost is known, the profit at that
// price in red for a loss and green otherwise.
class PromoStatCells : public QWidget
{
    Q_OBJECT
public:
    struct Figures
    {
        QString percentOff;
        QString saves;
        std::optional<QString> profit;
        bool loss = false;
    };

    explicit PromoStatCells(const Translator &translator, QWidget *parent = nullptr);

    // Hidden without figures.
    void setFigures(const std::optional<Figures> &figures);

private:
    QWidget *cell(const QString &caption, const QString &name, QLabel *&value);

    QLabel *_off = nullptr;
    QLabel *_saves = nullptr;
    QWidget *_profitCell = nullptr;
    QLabel *_profit = nullptr;
};

} // namespace corvanta
