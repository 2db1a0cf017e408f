#pragma once

namespace corvanta {

// Makes every error that escapes an event handler, a timer or a queued call on the UI thread go to
// the error reporter instead of ending the program; the event counts as handled. Installed once
// for the whole run; later calls do nothing.
void installErrorHooks();

} // namespace corvanta
