/*
 * Builds the pad's buttons from one list of key texts and reports each click as that text through
 * a single signal. The list's order decides the places in the grid, and the same text yields the
 * label and the object name, so a changed key affects all of these.
 */
#include "core/widgets/numpad_grid.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/numpad_entry.h"

#include <QGridLayout>
#include <QPushButton>

namespace corvanta {

namespace {

constexpr int kColumns = 3;
constexpr int kKeyHeight = 52;
constexpr int kBackIconSize = 22;

// The digits are appended as they are, such as "numpadKey7"; the point and the back key get words.
QString objectNameOf(const QString &key)
{
    if (key == NumpadKeys::point)
        return QStringLiteral("numpadKeyPoint");
    if (key == NumpadKeys::back)
        return QStringLiteral("numpadKeyBack");
    return QStringLiteral("numpadKey") + key;
}

} // namespace

NumpadGrid::NumpadGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("numpadGrid"));
    static const QStringList keys{
        QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
        QStringLiteral("9"), NumpadKeys::point,   QStringLiteral("0"), NumpadKeys::back,
    };
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (qsizetype index = 0; index < keys.size(); ++index) {
        const QString &key = keys[index];
        auto *button = new QPushButton(this);
        button->setObjectName(objectNameOf(key));
        button->setProperty("numpadKey", true);
        button->setFocusPolicy(Qt::NoFocus);
        // Holding a button down sends one key, on release, unlike a held physical key, which
        // repeats.
        button->setAutoRepeat(false);
        button->setMinimumHeight(kKeyHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The back key shows an icon alone, so its key text never appears as a label.
        if (key == NumpadKeys::back) {
            button->setIcon(
                glyphIcon(AppIcons::backspace, QColor(AppColors::error), kBackIconSize));
            button->setIconSize(QSize(kBackIconSize, kBackIconSize));
        } else {
            button->setText(key);
        }
        // The lambda keeps its own copy of the key, so it does not depend on the loop's reference.
        connect(button, &QPushButton::clicked, this, [this, key] { Q_EMIT keyTapped(key); });
        // Rows fill from the left: index 9, the point, lands in row 3, column 0, and index 11 in
        // row 3, column 2.
        grid->addWidget(button, int(index / kColumns), int(index % kColumns));
    }
}

} // namespace corvanta
