/*
 * Shows an icon beside a wrapping message and ties the banner's visibility to whether that message
 * is empty.
 */
#include "features/auth/widgets/auth_error_banner.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvanta {

AuthErrorBanner::AuthErrorBanner(QWidget *parent)
    : QFrame(parent)
    , _message(new QLabel(this))
{
    setObjectName(QStringLiteral("authErrorBanner"));
    _message->setObjectName(QStringLiteral("authErrorMessage"));
    // Often the server's own words.
    _message->setTextFormat(Qt::PlainText);
    _message->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(new IconView(AppIcons::errorOutline, 20, QColor(AppColors::error), this), 0,
                      Qt::AlignTop);
    layout->addWidget(_message, 1);
    // There is no message yet, and an explicitly hidden child stays hidden when its parent is
    // shown.
    hide();
}

QString AuthErrorBanner::message() const
{
    return _message->text();
}

// An empty message hides the banner, so callers can pass on the current error without testing it.
void AuthErrorBanner::setMessage(const QString &message)
{
    _message->setText(message);
    setVisible(!message.isEmpty());
}

} // namespace corvanta
