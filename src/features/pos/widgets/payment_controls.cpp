/*
 * Builds the small widgets that the checkout steps are put together from: buttons, captions, text
 * fields, the amount field and the avatar badge. They carry object names and dynamic properties as
 * hooks for the style sheet, while sizes and icons are set here. The two classes hold state that
 * their owner pushes in, through setLoading() and display(). What the user does goes back out by
 * Qt signals, and for the clear button by the callback given to AmountField. The free functions
 * hand back a widget owned by the parent passed in.
 */
#include "features/pos/widgets/payment_controls.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace corvanta {

namespace {

constexpr int kIconSize = 18;
constexpr int kCompactIconSize = 16;
// Used for the clear button and for the blank widget at the other end of the row; different sizes
// would push the amount off centre.
constexpr int kClearSize = 32;

} // namespace

GradientButton::GradientButton(const QString &objectName, Tone tone, std::optional<char16_t> icon,
                               QWidget *parent)
    : QPushButton(parent)
    , _icon(icon)
{
    setObjectName(objectName);
    setProperty("paymentButton", QStringLiteral("gradient"));
    setProperty("tone", tone == Tone::blue ? QStringLiteral("blue") : QStringLiteral("green"));
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kIconSize, kIconSize));
    setMinimumHeight(48);
    // Puts in the first icon and gives the "loading" property a value, so it needs _icon and the
    // icon size to be set already.
    setLoading(false);
}

// The spinner is drawn at kIconSize like the icon it replaces, so a button with an icon keeps its
// label in place. Ending the loading state brings the icon back from _icon, or clears the spinner
// if there was none.
void GradientButton::setLoading(bool loading)
{
    _loading = loading;
    if (loading)
        setIcon(ProgressRing::toIcon(kIconSize, 2, QColor(AppColors::onPrimary)));
    else if (_icon)
        setIcon(IconView::toIcon(*_icon, kIconSize, QColor(AppColors::onPrimary)));
    else
        setIcon(QIcon());
    // A style sheet does not follow a changed property by itself, so the repolish has to come
    // after this line.
    setProperty("loading", loading);
    repolish(this);
}

QPushButton *outlineButton(const QString &objectName, std::optional<char16_t> icon, bool compact,
                           QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setProperty("paymentButton", QStringLiteral("outline"));
    button->setProperty("compact", compact);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    const int size = compact ? kCompactIconSize : kIconSize;
    if (icon) {
        button->setIcon(IconView::toIcon(*icon, size, QColor(AppColors::text)));
        button->setIconSize(QSize(size, size));
    }
    button->setMinimumHeight(compact ? 40 : 48);
    return button;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("paymentFieldLabel", true);
    return label;
}

AmountField::AmountField(const QString &objectName, const QString &clearTooltip,
                         std::function<void()> onClear, QWidget *parent)
    : QFrame(parent)
    , _edit(new QLineEdit(this))
    , _clear(new QPushButton(this))
    , _balance(new QWidget(this))
{
    setObjectName(objectName + QStringLiteral("Frame"));
    setProperty("paymentAmountField", true);
    _edit->setObjectName(objectName);
    _edit->setAlignment(Qt::AlignCenter);
    // A hint for on-screen keyboards; it does not stop other characters from being typed or
    // pasted.
    _edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _clear->setObjectName(objectName + QStringLiteral("Clear"));
    _clear->setProperty("paymentClear", true);
    _clear->setToolTip(clearTooltip);
    _clear->setAccessibleName(clearTooltip);
    _clear->setAutoDefault(false);
    _clear->setFocusPolicy(Qt::NoFocus);
    _clear->setCursor(Qt::PointingHandCursor);
    _clear->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::muted)));
    _clear->setFixedSize(kClearSize, kClearSize);
    _balance->setFixedSize(kClearSize, kClearSize);
    // The cashier types the amount next: the keys stay in the field.
    connect(_clear, &QPushButton::clicked, this, [this, onClear = std::move(onClear)] {
        // The callback is the owner's part of clearing: the text here stays until the owner calls
        // display().
        onClear();
        _edit->setFocus(Qt::OtherFocusReason);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(0);
    row->addWidget(_balance);
    row->addWidget(_edit, 1);
    row->addWidget(_clear);
    // The field is still empty, so this call just hides the clear button and its counterweight.
    display(QString(), false);
}

void AmountField::display(const QString &text, bool hasAmount)
{
    // setText() does not emit textEdited, so text put in here is not reported back as typing.
    if (_edit->text() != text) {
        _edit->setText(text);
        _edit->selectAll();
    }
    // The space at the start goes with the button, so the amount stays centred.
    _clear->setVisible(hasAmount);
    _balance->setVisible(hasAmount);
}

QLabel *avatarLabel(QWidget *parent)
{
    auto *avatar = new QLabel(parent);
    avatar->setProperty("paymentAvatar", true);
    avatar->setAlignment(Qt::AlignCenter);
    // A label guesses the format by default; plain text shows a character such as < as it is.
    avatar->setTextFormat(Qt::PlainText);
    avatar->setFixedSize(40, 40);
    return avatar;
}

QLineEdit *smallField(const QString &objectName, const QString &hint, std::optional<char16_t> icon,
                      QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setProperty("paymentSmallField", true);
    // The action has no slot: the icon is decoration, and the field owns it.
    if (icon)
        field->addAction(IconView::toIcon(*icon, 18, QColor(AppColors::muted)),
                         QLineEdit::LeadingPosition);
    return field;
}

} // namespace corvanta
