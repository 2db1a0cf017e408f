#pragma once

class QWidget;

namespace corvanta {

// The main window that holds `context`, even when the context sits in a dialog of its own: where
// messages that float over everything (toasts, snack bars) go. Nothing for a context that is not
// on screen.
QWidget *overlayWindowOf(QWidget *context);

} // namespace corvanta
