#pragma once

#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;

namespace corvanta {

class LanguagePicker;
struct SignInContext;

// The first page a signed-out user sees: what the product does, and the ways on to signing in or
// creating an account.
class OnboardingScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 500;

    explicit OnboardingScreen(SignInContext &context, QWidget *parent = nullptr);
    ~OnboardingScreen() override;

    // Back on the first page asks whether to close the program.
    QCoro::Task<> askToLeave();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeColumn();
    void retranslate();

    SignInContext &_context;
    LanguagePicker *_picker = nullptr;
    QLabel *_title = nullptr;
    QLabel *_subtitle = nullptr;
    QList<QLabel *> _features;
    QPushButton *_getStarted = nullptr;
    QPushButton *_createAccount = nullptr;
    quint64 _backHandler = 0;
};

} // namespace corvanta
