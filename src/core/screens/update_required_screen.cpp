/*
 * Shows a fixed message in a scrollable column with two buttons, whose actions are passed in by
 * the creator. Exit calls its function directly, while update runs as a coroutine that keeps the
 * button disabled and isBusy() true until the action has finished. The texts are literals and do
 * not go through a translator.
 */
#include "core/screens/update_required_screen.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

UpdateRequiredScreen::UpdateRequiredScreen(std::function<QCoro::Task<>()> update,
                                           std::function<void()> exit, QWidget *parent)
    : QWidget(parent)
    , _update(std::move(update))
    , _updateButton(new QPushButton(QStringLiteral("Update Now")))
{
    setObjectName(QStringLiteral("updateRequiredScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    // Lets the content grow to the viewport, so the stretches above and below centre the column;
    // in a low window it scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    auto *badge = new IconView(AppIcons::systemUpdate, 40, QColor(AppColors::primary));
    // A radius of 44 is half of 88, which makes the badge a circle.
    badge->setBadge({QColor(AppColors::primaryContainer), 88, 44});
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(QStringLiteral("Update Required"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto *text = new QLabel(QStringLiteral(
        "A new version of Corvanta is required to continue. Please update to gain access to new "
        "features and security enhancements."));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setMaximumWidth(420);
    column->addWidget(text, 0, Qt::AlignHCenter);
    _updateButton->setObjectName(QStringLiteral("updateNow"));
    _updateButton->setMaximumWidth(420);
    column->addWidget(_updateButton);
    column->setAlignment(_updateButton, Qt::AlignHCenter);
    auto *exitButton = new QPushButton(QStringLiteral("Exit App"));
    exitButton->setObjectName(QStringLiteral("exitApp"));
    exitButton->setProperty("variant", QStringLiteral("text"));
    column->addWidget(exitButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(content);
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without its task object.
    connect(_updateButton, &QPushButton::clicked, this, [this] { handleUpdate(); });
    connect(exitButton, &QPushButton::clicked, this, [exit] { exit(); });
}

QCoro::Task<> UpdateRequiredScreen::handleUpdate()
{
    // The screen may be deleted while the update is awaited, so a guarded pointer is taken before
    // the wait; it turns null when the widget is destroyed.
    QPointer<UpdateRequiredScreen> self(this);
    _busy = true;
    // A disabled button emits no clicks, so a second click cannot start another update during the
    // wait.
    _updateButton->setEnabled(false);
    co_await _update();
    // Past this point members are touched again, which would be a use after free if the screen
    // were gone.
    if (!self)
        co_return;
    _busy = false;
    _updateButton->setEnabled(true);
}

} // namespace corvanta
