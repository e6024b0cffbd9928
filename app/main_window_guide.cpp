// The tray menu's help and contact entries, and the notice label's link.
#include "app/contact_links.h"
#include "app/guide_window.h"
#include "app/main_window.h"

namespace radar {

void MainWindow::OnGuideMenu() {
    ShowGuide(Hwnd());
}

void MainWindow::OnFeedbackMenu() {
    FeedbackToAuthor();
}

void MainWindow::OnNoticePressed() {
    OpenContactLink();
}

} // namespace radar
