/*
 * Collects the text and photos of a reply and signals through sendRequested that the user wants to
 * send. The signal carries nothing, so a listener reads text() for the reply. setSending locks or
 * frees the field, the button and the picker together. Each change of the text runs edited, which
 * enforces the length, updates the count and sets the field's height.
 */
#include "features/support/widgets/support_reply_bar.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/support/widgets/support_attachment_picker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kMaxLines = 5;
// The field's padding and border above and below the text.
constexpr int kFieldChrome = 20;

} // namespace

SupportReplyBar::SupportReplyBar(AppContext &app, SupportPhotosProvider &photos, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _photos(photos)
    , _field(new QPlainTextEdit)
    , _pickerSlot(new QWidget)
    , _left(new QLabel)
    , _send(new QPushButton)
{
    setObjectName(QStringLiteral("supportReplyBar"));
    // A QWidget subclass paints its style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 12);
    column->setSpacing(8);
    _field->setObjectName(QStringLiteral("supportReplyField"));
    _field->setPlaceholderText(translator.tr(QStringLiteral("support.replyPlaceholder")));
    _field->setTabChangesFocus(true);
    _field->installEventFilter(this);
    connect(_field, &QPlainTextEdit::textChanged, this, &SupportReplyBar::edited);
    column->addWidget(_field);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *slot = new QHBoxLayout(_pickerSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    row->addWidget(_pickerSlot);
    row->addStretch(1);
    _left->setObjectName(QStringLiteral("supportReplyLeft"));
    _left->setProperty("muted", true);
    row->addWidget(_left);
    _send->setObjectName(QStringLiteral("supportReplySend"));
    _send->setText(translator.tr(QStringLiteral("support.reply")));
    _send->setCursor(Qt::PointingHandCursor);
    connect(_send, &QPushButton::clicked, this, &SupportReplyBar::sendRequested);
    row->addWidget(_send);
    column->addLayout(row);
    // These two calls set the send icon, the counter and the first field height, none of which is
    // set above.
    setSending(false);
    edited();
}

QString SupportReplyBar::text() const
{
    return _field->toPlainText();
}

void SupportReplyBar::clearText()
{
    _field->clear();
}

void SupportReplyBar::setSending(bool sending)
{
    // Kept as well as applied, because a picker offered later takes its state from it and the
    // shortcut checks it.
    _sending = sending;
    _field->setReadOnly(sending);
    _field->setEnabled(!sending);
    _send->setEnabled(!sending);
    _send->setIcon(sending ? ProgressRing::toIcon(16, 2, QColor(AppColors::onPrimary))
                           : IconView::toIcon(AppIcons::send, 16, QColor(AppColors::onPrimary)));
    if (_picker)
        _picker->setPickerDisabled(sending);
}

void SupportReplyBar::offerPhotos()
{
    // A second call keeps the picker that is there.
    if (_picker)
        return;
    _picker = new SupportAttachmentPicker(_photos, _app.fileSelector, *_app.translator,
                                          {.compact = true});
    _picker->setPickerDisabled(_sending);
    _pickerSlot->layout()->addWidget(_picker);
}

bool SupportReplyBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            if (!_sending)
                Q_EMIT sendRequested();
            // Swallowed even while sending, so the shortcut does not reach the field as a key
            // press.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SupportReplyBar::edited()
{
    QString text = _field->toPlainText();
    // A paste of 4100 characters into an empty field leaves the first 4000. The blocker stops
    // setPlainText from calling edited again, and the cursor is moved to the end because
    // setPlainText puts it at the start.
    if (text.size() > kMaxLength) {
        text.truncate(kMaxLength);
        const QSignalBlocker quiet(_field);
        _field->setPlainText(text);
        _field->moveCursor(QTextCursor::End);
    }
    const qsizetype length = text.size();
    // Hidden at 3600 characters, shown as 399 at 3601.
    _left->setVisible(length > kCountFrom);
    _left->setText(QString::number(kMaxLength - length));
    // One to five lines tall, as the reply grows.
    const int lines = std::clamp(int(_field->document()->lineCount()), 1, kMaxLines);
    // Past five lines the height stays put and the text scrolls.
    _field->setFixedHeight(lines * _field->fontMetrics().lineSpacing() +
                           int(_field->document()->documentMargin() * 2) + kFieldChrome);
}

} // namespace corvanta
