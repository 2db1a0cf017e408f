#pragma once

namespace corvanta {

// Whether a dialog, sheet or menu is open anywhere in the application: a modal sheet on any
// window, a modal dialog, or a pop-up menu.
bool isModalOpen();

} // namespace corvanta
