/*
 * Holds one button whose label and action are replaced together through setSelection, which the
 * constructor uses too.
 */
#include "core/widgets/picker_add_footer.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

PickerAddFooter::PickerAddFooter(const Translator &translator, int count,
                                 std::function<void()> onPressed, QWidget *parent)
    : QFrame(parent)
    , _translator(translator)
    , _button(new QPushButton)
{
    setObjectName(QStringLiteral("pickerAddFooter"));
    _button->setObjectName(QStringLiteral("pickerAddSelected"));
    _button->setIcon(glyphIcon(AppIcons::add, Qt::white, 18));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(_button);
    // Connected once: the lambda reads _onPressed at the time of the click, so a new action needs
    // no new connection.
    connect(_button, &QPushButton::clicked, this, [this] {
        if (_onPressed)
            _onPressed();
    });
    setSelection(count, std::move(onPressed));
}

void PickerAddFooter::setSelection(int count, std::function<void()> onPressed)
{
    _onPressed = std::move(onPressed);
    _button->setText(_translator
                         .trParams(QStringLiteral("common.addSelected"),
                                   {{QStringLiteral("count"), QString::number(count)}})
                         .toUpper());
    // The action alone decides, not the count: an empty function disables the button, while a
    // count of 0 with an action leaves it enabled.
    _button->setEnabled(bool(_onPressed));
}

} // namespace corvanta
