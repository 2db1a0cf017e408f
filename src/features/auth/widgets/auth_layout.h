#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace corvanta {

class LanguagePicker;
struct SignInContext;

// The frame of every signed-out page: a light page with a soft glow, the language picker in the
// top right corner, and, centred in a scrolling column, the logo (not on short windows), a white
// card holding the page's form, an optional part under the card, and the footer with the terms
// and privacy links.
class AuthLayout : public QWidget
{
    Q_OBJECT

public:
    // Below this width the card takes the whole width with narrower padding.
    static constexpr int kNarrowBelow = 600;
    static constexpr int kCardWidth = 440;
    static constexpr int kWideCardWidth = 780;
    // Below this height the page leaves out the logo and closes up its gaps.
    static constexpr int kShortBelow = 800;

    struct Options
    {
        bool wide = false;
        bool hideLogo = false;
        // Shown under the card; owned by the layout.
        QWidget *below = nullptr;
    };

    AuthLayout(SignInContext &context, QWidget *child, Options options, QWidget *parent = nullptr);

    QFrame *card() const { return _card; }
    bool isNarrow() const;
    bool isShort() const;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeFooter();
    void arrange();
    void retranslate();

    SignInContext &_context;
    Options _options;
    QScrollArea *_scroll;
    QVBoxLayout *_column;
    QWidget *_logo = nullptr;
    QSpacerItem *_footerGap = nullptr;
    QFrame *_card;
    LanguagePicker *_picker;
    QLabel *_copyright = nullptr;
};

} // namespace corvanta
