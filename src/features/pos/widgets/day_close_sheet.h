#pragma once

#include "core/utils/day_close.h"
#include "core/utils/money_format.h"
#include "core/utils/shop_time.h"
#include "features/pos/data/day_close_api_service.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

struct AppContext;
class IconView;

// The count of the cash drawer at the end of the shop day against the cash it should hold: the
// day's cash movements, the opening float, the counted cash and whether the drawer is exact, over
// or short; a day already closed shows its saved figures. It loads the day as it is made.
class DayCloseSheet : public QWidget
{
    Q_OBJECT

public:
    DayCloseSheet(AppContext &app, QWidget *parent = nullptr);

    // What the drawer should hold: 0 until the day has loaded.
    double expected() const;
    // Counted minus expected, in cents.
    double difference() const;
    bool canSave() const;

    // Saves the count when it can be saved; on success the sheet asks to be closed.
    QCoro::Task<> save();

Q_SIGNALS:
    void loaded();
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> load();
    void showFailure(const QString &message);
    void showOpenDay();
    void showClosedDay(const DayCloseRecord &close);
    void setBody(QWidget *body);
    void handleTyped(const QString &text);
    void refresh();
    double openingFloat() const;
    double counted() const;

    AppContext &_app;
    DayCloseApiService _api;
    FormatContext _format;
    QString _businessDate;
    DayRange _range;
    std::optional<DayCloseState> _data;
    QString _countedText;
    bool _saving = false;

    QVBoxLayout *_scrollColumn;
    QWidget *_body = nullptr;
    QLineEdit *_floatField = nullptr;
    QLineEdit *_countField = nullptr;
    QLabel *_expectedLabel = nullptr;
    QFrame *_countCard = nullptr;
    QWidget *_verdict = nullptr;
    IconView *_verdictIcon = nullptr;
    QLabel *_verdictText = nullptr;
    QPushButton *_saveButton = nullptr;
};

// Opens the day close over the window of `context` (a centred dialog from 640 logical pixels, a
// bottom sheet below); completes when it closes.
QCoro::Task<> showDayCloseSheet(QWidget *context, AppContext &app);

} // namespace corvanta
