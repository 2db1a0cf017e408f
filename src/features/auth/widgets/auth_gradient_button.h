#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

namespace corvanta {

class IconView;
class ProgressRing;

// The primary button of the sign-in pages: a blue gradient, the label in capitals with an
// optional arrow after it, and a spinner in place of both while the page waits.
class AuthGradientButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 52;

    explicit AuthGradientButton(bool showArrow, QWidget *parent = nullptr);

    QString label() const;
    void setLabel(const QString &label);
    bool isLoading() const { return _loading; }
    // Disables the button while it shows the spinner; `available` says whether its action may run
    // otherwise.
    void setState(bool loading, bool available = true);

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void pointArrow();

    QLabel *_label;
    IconView *_arrow;
    ProgressRing *_spinner;
    bool _loading = false;
};

} // namespace corvanta
