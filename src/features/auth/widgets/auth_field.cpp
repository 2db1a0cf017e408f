/*
 * Makes the labels and line edits shared by the sign-in forms, and the action that reveals
 * passwords. Dynamic properties mark the widgets for styling. The eye keeps a single flag for all
 * its fields, and apply() carries it over to echo mode, icon and tooltip.
 */
#include "features/auth/widgets/auth_field.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/icon_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace corvanta {

namespace {

constexpr int kIconSize = 18;

} // namespace

QLabel *authFieldLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setProperty("authFieldLabel", true);
    return label;
}

QLineEdit *makeAuthField(const QString &objectName, char16_t icon, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setProperty("authField", true);
    field->addAction(IconView::toIcon(icon, kIconSize, QColor(AppColors::muted)),
                     QLineEdit::LeadingPosition);
    return field;
}

QLineEdit *makeEmailField(const QString &objectName, QWidget *parent)
{
    QLineEdit *field = makeAuthField(objectName, AppIcons::mail, parent);
    field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    return field;
}

// A property that was never set reads as false, so clearing a field that has had no error does
// nothing. The style is updated only on a real change.
void setAuthFieldError(QLineEdit *field, bool hasError)
{
    if (field->property("error").toBool() == hasError)
        return;
    setStyleState(field, "error", hasError);
}

// The same action is added to every field but belongs to the parent object. The fields and the
// translator must stay alive as long as the eye can be used.
AuthPasswordEye::AuthPasswordEye(const Translator &translator, QList<QLineEdit *> fields,
                                 QObject *parent)
    : QAction(parent)
    , _translator(translator)
    , _fields(std::move(fields))
{
    setObjectName(QStringLiteral("passwordEye"));
    for (QLineEdit *field : std::as_const(_fields))
        field->addAction(this, QLineEdit::TrailingPosition);
    connect(this, &QAction::triggered, this, &AuthPasswordEye::toggle);
    // Puts the fields into password mode from the start, as _showing is false.
    apply();
}

void AuthPasswordEye::toggle()
{
    _showing = !_showing;
    apply();
}

void AuthPasswordEye::apply()
{
    for (QLineEdit *field : std::as_const(_fields))
        field->setEchoMode(_showing ? QLineEdit::Normal : QLineEdit::Password);
    // The icon stands for what a click will do, not for the present state, and the tooltip set
    // below follows the same rule.
    setIcon(IconView::toIcon(_showing ? AppIcons::visibilityOff : AppIcons::visibility, kIconSize,
                             QColor(AppColors::muted)));
    retranslate();
}

void AuthPasswordEye::retranslate()
{
    setToolTip(_translator.tr(_showing ? QStringLiteral("common.hidePassword")
                                       : QStringLiteral("common.showPassword")));
}

} // namespace corvanta
