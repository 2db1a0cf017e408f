#pragma once

#include "core/shop/money_format.h"
#include "features/pos/providers/day_close_provider.h"

#include <QWidget>

#include <QCoroTask>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

struct AppContext;
class IconView;
class Translator;

// The count of the cash drawer at the end of the shop day against the cash it should hold: the
// day's cash movements, the opening float, the counted cash and whether the drawer is exact, over
// or short; a day already closed shows its saved figures. It loads the day as it is made, and
// builds its body once the load has ended; typing only updates what that body shows.
class DayCloseSheet : public QWidget
{
    Q_OBJECT

public:
    DayCloseSheet(AppContext &app, QWidget *parent = nullptr);

    DayCloseProvider &provider() const { return *_provider; }

    // Saves the count when it can be saved; on success the sheet asks to be closed.
    QCoro::Task<> save();

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void render();
    void showPhase(DayCloseProvider::Phase phase);
    void showFailure(const QString &message);
    void showOpenDay();
    void showClosedDay(const DayCloseRecord &close);
    void setBody(QWidget *body);
    void handleTyped(const QString &text);
    void showCount();
    void showSaving(bool saving);
    void showSaved();

    const Translator &_translator;
    FormatContext _format;
    DayCloseProvider *_provider;
    DayCloseProvider::Phase _shownPhase = DayCloseProvider::Phase::loading;
    bool _shownSaving = false;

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
