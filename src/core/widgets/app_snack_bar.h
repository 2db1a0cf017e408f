#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace corvanta {

class Translator;

enum class SnackBarTone { normal, error };

// The button of a bar: its translated label and what it does. The bar closes when it is pressed.
struct SnackBarAction
{
    QString label;
    std::function<void()> run;
};

struct SnackBarOptions
{
    SnackBarTone tone = SnackBarTone::normal;
    // Stays until the user closes it (or a newer bar replaces it) instead of leaving after
    // `AppSnackBar::kLifetimeMs`.
    bool persistent = false;
    std::optional<SnackBarAction> action = std::nullopt;
};

// A short message floating at the bottom of the window: one bar per window, a newer one replacing
// the bar shown. It sits above the window's dialogs, so a dialog that stays open can still offer
// the bar's action. The message is translated by the caller and shown as plain text. Motion is
// off, so it shows and leaves at once.
class AppSnackBar : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kLifetimeMs = 4000;
    static constexpr int kMargin = 16;
    static constexpr int kMaxWidth = 560;

    // Shows the bar over the main window that holds `context`; nothing when the context is not
    // on screen.
    static QPointer<AppSnackBar> showOver(QWidget *context, const QString &message,
                                          SnackBarOptions options = {});

    // A printer's failure, worded by its translation key ("printers.err." and the code): it stays
    // until dismissed or replaced, with the system print dialog as the way out.
    static QPointer<AppSnackBar> showPrintFailure(QWidget *context, const Translator &translator,
                                                  const QString &failureKey,
                                                  std::function<void()> viaSystemDialog);

    // The bar shown over the main window that holds `context`, if any.
    static AppSnackBar *shownOver(QWidget *context);

    QString message() const;
    SnackBarTone tone() const { return _tone; }
    bool isPersistent() const { return _persistent; }

    // Takes the bar away.
    void dismiss();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    AppSnackBar(QWidget *window, const QString &message, SnackBarOptions options);
    void runAction();
    void place();
    void retranslate();

    SnackBarTone _tone;
    bool _persistent;
    std::function<void()> _action;
    QLabel *_message;
    QToolButton *_close = nullptr;
    QTimer _timer;
};

} // namespace corvanta
