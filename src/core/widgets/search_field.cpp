/*
 * Wraps a line edit, an icon and an optional clear button in a frame, and turns input into the
 * changed signal by two routes. Edits go through the debouncer, while Enter and the clear button
 * first cancel what is pending and then emit directly. Focus events of the inner edit are watched
 * to restyle the frame around it.
 */
#include "core/widgets/search_field.h"

#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace corvanta {

SearchField::SearchField(const Translator &translator, Options options, QWidget *parent)
    : QFrame(parent)
    , _input(new QLineEdit(options.initialValue.value_or(QString())))
    , _clear(options.clearable ? new QToolButton : nullptr)
    , _icon(new IconView(AppIcons::search, 20, QColor(AppColors::muted)))
    , _debouncer(options.debounce)
{
    setObjectName(QStringLiteral("searchField"));
    setFixedHeight(options.height);
    setProperty("focused", false);

    _input->setObjectName(QStringLiteral("searchInput"));
    _input->setPlaceholderText(options.hint);
    _input->setFrame(false);
    // Focus events go to the line edit and not to the frame, so the frame has to filter them to
    // learn of them.
    _input->installEventFilter(this);
    setFocusProxy(_input);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 6, 0);
    row->setSpacing(8);
    row->addWidget(_icon);
    row->addWidget(_input, 1);
    if (_clear) {
        const QString clearLabel = translator.tr(QStringLiteral("common.clearSearch"));
        _clear->setObjectName(QStringLiteral("searchClear"));
        _clear->setAccessibleName(clearLabel);
        _clear->setToolTip(clearLabel);
        _clear->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), 18));
        // Without focus of its own, a click on the button leaves the keyboard in the field, ready
        // for new text.
        _clear->setFocusPolicy(Qt::NoFocus);
        _clear->setVisible(!_input->text().isEmpty());
        row->addWidget(_clear);
        connect(_clear, &QToolButton::clicked, this, &SearchField::handleClear);
    }

    // textEdited fires for the user's edits but not for clear() or setText(), so handleClear has
    // to hide the button and emit by itself.
    connect(_input, &QLineEdit::textEdited, this, &SearchField::handleEdited);
    connect(_input, &QLineEdit::returnPressed, this, &SearchField::handleSubmitted);
    new PageActionBinding({{PageActionKind::search, [this] { focusSearch(); }}}, this);
}

QString SearchField::text() const
{
    return _input->text();
}

void SearchField::focusSearch()
{
    _input->setFocus(Qt::ShortcutFocusReason);
}

void SearchField::handleEdited(const QString &text)
{
    if (_clear)
        _clear->setVisible(!text.isEmpty());
    // The text is captured by value because the emission happens after this call has returned.
    _debouncer.run([this, text] { Q_EMIT changed(text); });
}

void SearchField::handleSubmitted()
{
    // Without the cancel, an edit still waiting would emit again after this immediate signal.
    _debouncer.cancel();
    Q_EMIT changed(_input->text());
}

void SearchField::handleClear()
{
    _debouncer.cancel();
    _input->clear();
    if (_clear)
        _clear->setVisible(false);
    Q_EMIT changed(QString());
}

bool SearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _input &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showFocus(event->type() == QEvent::FocusIn);
    return QFrame::eventFilter(watched, event);
}

void SearchField::showFocus(bool focused)
{
    setProperty("focused", focused);
    _icon->setColour(QColor(focused ? AppColors::primary : AppColors::muted));
    // The box's look follows the property in the style sheet.
    style()->unpolish(this);
    // Changing a dynamic property does not make Qt match the style sheet's selectors again, so the
    // style is taken off and reapplied.
    style()->polish(this);
}

} // namespace corvanta
