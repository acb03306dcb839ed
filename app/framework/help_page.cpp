#include "app/framework/help_page.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <QCoreApplication>
#include <QMetaObject>

#include "app/framework/dialog.h"
#include "platform/launch/program_launcher.h"

namespace {

void TellHelpFailure(const std::string& text, const std::string& reason)
{
    SAlert alert;
    alert.kind = EAlertKind::kCaution;
    alert.text = text;
    alert.informativeText = reason;
    RunAlert(alert);
}

// xdg-open's exit statuses, as its manual gives them.
std::string OpenerFailureText(int exitStatus)
{
    if (exitStatus == 3) return "no program to show it was found (xdg-open ended with status 3)";
    return "the desktop could not open it (xdg-open ended with status " + std::to_string(exitStatus) + ")";
}

}  // namespace

void ShowHelpPage(const std::string& path, const std::string& failureText)
{
    struct stat info {};
    int status = ::stat(path.c_str(), &info) != 0 ? -errno : 0;
    if (status == 0) {
        status = OpenWithDesktop(path, [path, failureText](int exitStatus) {
            if (exitStatus == 0) return;
            // Heard on the reaping thread: told on the GUI thread.
            QCoreApplication* application = QCoreApplication::instance();
            if (application == nullptr) return;
            QMetaObject::invokeMethod(
                application, [=] { TellHelpFailure(failureText, path + ": " + OpenerFailureText(exitStatus)); },
                Qt::QueuedConnection);
        });
    }
    if (status != 0) TellHelpFailure(failureText, path + ": " + std::strerror(-status));
}
