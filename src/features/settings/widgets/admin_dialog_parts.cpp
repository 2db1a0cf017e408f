/*
 * Builds the shared pieces of the administration dialogs: title block, field label, error banner
 * and a footer with two buttons. The widgets are created without a parent and belong to whatever
 * layout they are put in. The dialog must connect the footer's buttons, as nothing here does.
 */
#include "features/settings/widgets/admin_dialog_parts.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

void addAdminDialogTitle(QVBoxLayout *column, char16_t icon, const QString &title,
                         const QString &subtitle)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new IconView(icon, 20, QColor(AppColors::primary)));
    auto *heading = new QLabel(title.toUpper());
    heading->setProperty("textStyle", QStringLiteral("titleMedium"));
    heading->setWordWrap(true);
    row->addWidget(heading, 1);
    column->addLayout(row);
    auto *under = new QLabel(subtitle);
    under->setProperty("muted", true);
    under->setWordWrap(true);
    column->addWidget(under);
    column->addSpacing(12);
}

QLabel *adminFieldLabel(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setProperty("textStyle", QStringLiteral("labelSmall"));
    label->setProperty("muted", true);
    return label;
}

QLabel *adminProblemBanner()
{
    auto *banner = new QLabel;
    banner->setObjectName(QStringLiteral("adminProblem"));
    banner->setProperty("banner", QStringLiteral("error"));
    // Keeps a message containing angle brackets readable as text.
    banner->setTextFormat(Qt::PlainText);
    banner->setWordWrap(true);
    banner->hide();
    return banner;
}

// An empty message hides the banner again, so one call serves both to show a problem and to clear
// it.
void showAdminProblem(QLabel *banner, const QString &message)
{
    banner->setText(message.toUpper());
    banner->setVisible(!message.isEmpty());
}

AdminDialogFooter adminDialogFooter(const Translator &translator, const QString &submitLabel)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")).toUpper());
    cancel->setObjectName(QStringLiteral("adminDialogCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    // In a QDialog an auto-default button can be pressed by Enter from another field; with it off
    // on both buttons, Enter submits only if the dialog arranges it.
    cancel->setAutoDefault(false);
    auto *submit = new QPushButton(submitLabel.toUpper());
    submit->setObjectName(QStringLiteral("adminDialogSubmit"));
    submit->setAutoDefault(false);
    submit->setIconSize(QSize(16, 16));
    layout->addWidget(cancel, 1);
    layout->addWidget(submit, 1);
    return {row, cancel, submit};
}

// Call it with true before a request and with false after it on every path that keeps the dialog
// open, or both buttons stay disabled. The label is written each time, so it can differ between
// calls.
void setAdminDialogBusy(const AdminDialogFooter &footer, const QString &submitLabel, bool busy)
{
    footer.cancel->setEnabled(!busy);
    footer.submit->setEnabled(!busy);
    footer.submit->setIcon(busy ? ProgressRing::toIcon(16, 2, QColor(AppColors::onPrimary))
                                : QIcon());
    footer.submit->setText(submitLabel.toUpper());
}

} // namespace corvanta
