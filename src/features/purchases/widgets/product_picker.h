#pragma once

#include "domain/product.h"

#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class PickerSheetFrame;
struct AppContext;

// Chooses one product of the offline catalogue for a purchase line. Products already on the
// form are shown but cannot be chosen again; only the newest search's answer is shown.
class ProductPicker : public QWidget
{
    Q_OBJECT

public:
    ProductPicker(AppContext &app, QStringList takenIds, QString currentId,
                  QWidget *parent = nullptr);

    static QCoro::Task<std::optional<Product>> pick(QWidget *context, AppContext &app,
                                                    QStringList takenIds, QString currentId);

Q_SIGNALS:
    void picked(const Product &product);

private:
    QCoro::Task<> search(QString needle);
    void showProducts();

    AppContext &_app;
    QStringList _takenIds;
    QString _currentId;
    PickerSheetFrame *_frame;
    QList<Product> _results;
    bool _loading = true;
    int _sequence = 0;
};

} // namespace corvanta
