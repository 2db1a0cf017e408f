#pragma once

#include <QAbstractButton>
#include <QDate>

namespace corvanta {

// One day of a calendar page: its number, the circle of a chosen end or of today, and the band
// that joins the days of a chosen span.
class DayCell : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Band { none, whole, endHalf, startHalf };

    struct Look
    {
        bool endpoint = false;
        bool today = false;
        // The band lies under the day's whole cell, or under the half toward the span's inside.
        Band band = Band::none;
    };

    DayCell(QDate day, const QString &number, QWidget *parent = nullptr);

    QDate day() const { return _day; }
    const Look &look() const { return _look; }
    void setLook(const Look &look);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate _day;
    Look _look;
};

} // namespace corvanta
