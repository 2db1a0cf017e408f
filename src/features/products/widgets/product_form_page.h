#pragma once

#include <QWidget>

namespace corvanta {

// The page of the product screens: the header over the body, centred and at most 896 wide, the
// whole page scrolling. `content is replaced by setContent.
class ProductFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProductFormPage(QWidget *parent = nullptr);
    // Replaces the header (none for loading and error states) and the body.
    void setContent(QWidget *header, QWidget *body);

private:
    QWidget *_column;
};

} // namespace corvanta
