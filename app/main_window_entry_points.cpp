// Handlers of the main window whose behaviour the skin provides. Each is wired to its event
// already; they have no behaviour in this build yet.
#include "app/main_window.h"

namespace radar {

void MainWindow::ApplySkin() {}

} // namespace radar
