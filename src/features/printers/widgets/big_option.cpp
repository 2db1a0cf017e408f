/*
 * Assembles the icon, the texts and the check mark once, in the constructor. The selection is
 * fixed from then on, so showing another choice means building new options, as the wizard does on
 * each redraw.
 */
#include "features/printers/widgets/big_option.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/settings_cards.h"

#include <QHBoxLayout>

namespace corvanta {

namespace {

constexpr int kTileSize = 40;
constexpr int kCheckSize = 20;

} // namespace

BigOption::BigOption(char16_t icon, const QString &title, const QString &description, bool selected,
                     QWidget *parent)
    : LaidOutButton(parent)
    , _selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    // Read out whole, as it shows.
    setText(title + u'\n' + description);
    auto *titleLabel = new ElidedLabel(title, 1, this);
    titleLabel->setObjectName(QStringLiteral("bigOptionTitle"));
    auto *descriptionLabel = new ElidedLabel(description, 2, this);
    descriptionLabel->setObjectName(QStringLiteral("bigOptionDescription"));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(titleLabel);
    texts->addWidget(descriptionLabel);
    // Set on the button itself, because LaidOutButton takes its sizes from layout().
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(settingsIconBox(icon, QColor(AppColors::primary), kTileSize), 0,
                   Qt::AlignVCenter);
    // The only part that stretches: it takes the width left over and so pushes the check mark to
    // the far end.
    row->addLayout(texts, 1);
    // An option that is not chosen gets no placeholder for the check, so its texts run on to the
    // right margin.
    if (_selected) {
        auto *check = new IconView(AppIcons::checkCircle, kCheckSize, QColor(AppColors::primary));
        check->setObjectName(QStringLiteral("bigOptionCheck"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
    // The parts only show; every tap on the option reaches the option.
    for (QWidget *part : findChildren<QWidget *>())
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleState(this, "selected", _selected);
}

} // namespace corvanta
