/*
 * Builds the whole row for one message in the constructor: an avatar column or a stretch puts the
 * message on its side, then a column stacks the author, the bubble with text and photos, and the
 * time or a sending line. Everything is picked from the item and the options once, and nothing
 * here updates it later, so a changed message needs a new bubble.
 */
#include "features/support/widgets/message_bubble.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/support/widgets/support_attachment_gallery.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Serves as both the avatar's size and the width of the column, which keeps bubbles with and
// without an avatar in line.
constexpr int kAvatarColumn = 28;
constexpr double kPendingOpacity = 0.7;

// Plain text format shows markup in the text literally. The label has no parent until a layout
// takes it.
QLabel *smallLabel(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    label->setProperty("textStyle", QStringLiteral("bodySmall"));
    return label;
}

} // namespace

// A pending message counts as the user's without its sender being looked at. The side is settled
// before the body runs, because the whole layout reads it.
MessageBubble::MessageBubble(const ThreadItem &item, SupportImageLoader *loader,
                             const Translator &translator, Options options, QWidget *parent)
    : QWidget(parent)
    , _supportSide(!options.pending && corvanta::isSupportSide(item.message))
{
    setObjectName(options.pending ? QStringLiteral("supportPendingBubble")
                                  : QStringLiteral("supportMessage"));
    setProperty("side", _supportSide ? QStringLiteral("support") : QStringLiteral("user"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const bool firstOfGroup = !item.joinsGroup;

    if (_supportSide) {
        auto *avatarColumn = new QWidget;
        avatarColumn->setFixedWidth(kAvatarColumn);
        auto *avatarLayout = new QVBoxLayout(avatarColumn);
        // The 18 px drop is used only where an author label stands above the bubble. Later bubbles
        // of the group keep the column but leave it empty.
        avatarLayout->setContentsMargins(0, firstOfGroup ? 18 : 0, 0, 0);
        if (firstOfGroup) {
            auto *avatar = new IconView(AppIcons::supportAgent, 16, QColor(AppColors::primary));
            avatar->setObjectName(QStringLiteral("supportAvatar"));
            // A custom QWidget subclass needs this attribute for a style sheet background to be
            // drawn.
            avatar->setAttribute(Qt::WA_StyledBackground);
            avatar->setFixedSize(kAvatarColumn, kAvatarColumn);
            avatarLayout->addWidget(avatar);
        }
        avatarLayout->addStretch();
        row->addWidget(avatarColumn);
    } else {
        // The stretch in front pushes the user's bubble to the trailing edge; for support the
        // stretch comes last instead.
        row->addStretch(1);
    }

    auto *column = new QVBoxLayout;
    column->setSpacing(3);
    // Leading and trailing follow the layout direction, so a right-to-left language mirrors the
    // labels along with the row.
    const Qt::Alignment side = _supportSide ? Qt::AlignLeading : Qt::AlignTrailing;
    if (firstOfGroup && !options.pending) {
        column->addWidget(smallLabel(translator.tr(_supportSide ? QStringLiteral("support.team")
                                                                : QStringLiteral("support.you")),
                                     QStringLiteral("supportAuthor")),
                          0, side);
    }
    auto *bubble = new QFrame;
    bubble->setObjectName(QStringLiteral("supportBubble"));
    bubble->setProperty("side", property("side"));
    bubble->setMaximumWidth(options.maxBubbleWidth);
    auto *inside = new QVBoxLayout(bubble);
    inside->setContentsMargins(12, 8, 12, 8);
    inside->setSpacing(8);
    // A message with photos alone gets no text label, so no blank line stands above them.
    if (!item.message.body.isEmpty()) {
        auto *body = new QLabel(item.message.body);
        body->setObjectName(QStringLiteral("supportMessageBody"));
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A wrapping label asks for little room: the bubble takes the text's own width, up to
        // its limit, and wraps only beyond it.
        int widest = 0;
        // Measured line by line, because horizontalAdvance does not break at newlines.
        for (const QString &line : item.message.body.split(QLatin1Char('\n')))
            widest = std::max(widest, body->fontMetrics().horizontalAdvance(line));
        // The 24 is the bubble's two side margins of 12. With the default limit of 480, a widest
        // line of 100 gives 102, while one of 900 stops at 456 and wraps.
        body->setMinimumWidth(std::min(widest + 2, options.maxBubbleWidth - 24));
        inside->addWidget(body);
    }
    if (!item.message.attachments.isEmpty())
        inside->addWidget(
            new SupportAttachmentGallery(item.message.attachments, loader, translator));
    column->addWidget(bubble, 0, side);

    if (options.pending) {
        auto *sending = new QHBoxLayout;
        sending->setSpacing(6);
        sending->addStretch();
        sending->addWidget(new ProgressRing(12, 1.5, QColor(AppColors::muted)));
        sending->addWidget(smallLabel(translator.tr(QStringLiteral("support.sending")),
                                      QStringLiteral("supportSending")));
        column->addLayout(sending);
        auto *faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(kPendingOpacity);
        setGraphicsEffect(faded);
    } else {
        // The time is read on the clock of `options.zone`. threadItems compares days in a zone
        // too, so both need the same one for times and day separators to agree.
        const QTime time = inZone(item.message.createdAt, options.zone).time();
        column->addWidget(
            smallLabel(supportDateLocale(translator).toString(time, QLocale::ShortFormat),
                       QStringLiteral("supportMessageTime")),
            0, side);
    }
    row->addLayout(column, 0);
    if (_supportSide)
        row->addStretch(1);
}

} // namespace corvanta
