// Handlers of the main window whose behaviour the notice feed and the counters provide.
// Each is wired to its event already; they have no behaviour in this build yet.
#include "app/main_window.h"

namespace radar {

void MainWindow::OnCounterTick() {}
void MainWindow::ReadLatestVersion() {}
void MainWindow::ReadNotice() {}

} // namespace radar
