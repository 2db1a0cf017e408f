#pragma once

#include "core/widgets/modal_sheet.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

class Translator;

// Builds the filter controls of a panel; they may close it with a value through the sheet.
using FilterSheetBuilder = std::function<QWidget *(ModalSheet &sheet)>;

// Opens the filter panel of a list screen over the window of `context`: a centred dialog from
// 1024 logical pixels on, a bottom sheet below. A title with a close button stays on top; the
// controls below it scroll when they are taller than the room.
ModalSheet *openFilterSheet(const Translator &translator, QWidget *context, const QString &title,
                            const FilterSheetBuilder &builder);

// The value the panel was closed with, or none (the close button, Escape, a tap outside).
template <typename T>
QCoro::Task<std::optional<T>> showAppFilterSheet(const Translator &translator, QWidget *context,
                                                 QString title, FilterSheetBuilder builder)
{
    ModalSheet *sheet = openFilterSheet(translator, context, title, builder);
    const QVariant value = co_await sheet->result();
    if (!value.isValid() || !value.canConvert<T>())
        co_return std::nullopt;
    co_return value.value<T>();
}

} // namespace corvanta
