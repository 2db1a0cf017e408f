#pragma once

#include "core/widgets/scanner/screen_layer.h"

#include <QString>

#include <optional>

class QLabel;

namespace corvanta {

class ElidedLabel;
class Translator;

// Says that a scanned code is being looked up on the backend. Taps go through it to the screen
// below.
class BarcodeLookupOverlay : public ScreenLayer
{
    Q_OBJECT

public:
    BarcodeLookupOverlay(const Translator &translator, QWidget *parent);

    // Shows the overlay with `code`; none hides it.
    void showCode(const std::optional<QString> &code);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ElidedLabel *_code;
};

} // namespace corvanta
