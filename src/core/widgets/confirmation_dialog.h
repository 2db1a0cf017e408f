#pragma once

#include "core/widgets/sheet_dialog.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

class ElidingButton;

enum class ConfirmationVariant { normal, destructive };

struct ConfirmationOptions
{
    // All texts already translated.
    QString title;
    QString message;
    QString confirmText;
    std::optional<QString> cancelText = std::nullopt; // "common.cancel" when absent
    std::optional<char16_t> icon = std::nullopt;      // the variant's icon when absent
    // Runs on confirm while the dialog shows that it is busy; the dialog closes once it has
    // completed. An action that fails is reported and leaves the dialog open.
    std::function<QCoro::Task<void>()> onConfirm = nullptr;
    ConfirmationVariant variant = ConfirmationVariant::normal;
};

// The one yes-or-no question, asked before actions that destroy data or cannot be undone
// lightly. True when the user confirmed (and the action, when given, completed); false when the
// dialog was cancelled or dismissed in any other way.
QCoro::Task<bool> showConfirmationDialog(QWidget *context, ConfirmationOptions options);

// The fixed question before unsaved changes are thrown away: true means discard and leave.
QCoro::Task<bool> showDiscardChangesDialog(QWidget *context);

class ConfirmationDialog : public SheetDialog
{
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 400;

    ConfirmationDialog(QWidget *context, ConfirmationOptions options);

    bool isBusy() const { return _busy; }
    // True when confirmed; false for every other way the sheet closes.
    QCoro::Task<bool> answer();
    void reject();

    // Tests: the next dialog is not shown and answers `confirmed` at once (after running the
    // action when it confirms; a failing action then answers false).
    static void setNextAnswer(bool confirmed);
    static std::optional<bool> takeNextAnswer();

protected:
    void changeEvent(QEvent *event) override;

private:
    void confirm();
    void accept();
    QCoro::Task<void> runAction();
    void setBusy(bool busy);
    void retranslate();

    ConfirmationOptions _options;
    bool _busy = false;
    ElidingButton *_cancel;
    ElidingButton *_confirm;
};

} // namespace corvanta
