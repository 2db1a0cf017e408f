#pragma once

#include <QFrame>
#include <QString>
#include <QTimer>

#include <optional>

class QLabel;
class QToolButton;

namespace corvanta {

enum class ToastType { success, error, info };

// One toast, fixed once made.
struct ToastData
{
    int seq = 0;               // unique for the run; what dismissal looks for
    std::optional<QString> id; // the caller's topic: a newer toast with the same id replaces it
    QString message;
    std::optional<QString> description;
    ToastType type = ToastType::info;
};

// The card of one toast: its kind's icon, the message, the optional description and a close
// button. It asks to close after four seconds or when its button is pressed.
class ToastCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kLifetimeMs = 4000;

    explicit ToastCard(const ToastData &toast, QWidget *parent = nullptr);

    int seq() const { return _seq; }

Q_SIGNALS:
    void closeRequested(int seq);

protected:
    void changeEvent(QEvent *event) override;

private:
    void close();
    void retranslate();

    int _seq;
    QTimer _timer;
    QToolButton *_closeButton;
};

} // namespace corvanta
