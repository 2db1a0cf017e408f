#pragma once

#include <QString>
#include <QWidget>

class QPainter;

namespace corvanta {

// A small still picture of a till or phone layout: chrome, products and cart as tinted blocks.
class LayoutSkeleton : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { till, phone };

    LayoutSkeleton(Kind kind, const QString &layout, QWidget *parent = nullptr);

    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintTill(QPainter &painter) const;
    void paintPhone(QPainter &painter) const;

    Kind _kind;
    QString _layout;
    bool _selected = false;
};

} // namespace corvanta
