#include "ui/qt/QtHost.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include "ui/FendrelDlg.h"

namespace fendrel::ui::qt {
namespace {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

// Links carry a scheme ("https:", "dingtalk:"); everything else is a local path. A Windows drive
// letter ("D:") looks like a scheme too, so one letter is taken as a path.
QUrl TargetUrl(const std::string& target) {
    QUrl url(ToQ(target));
    if (url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(ToQ(target));
}

// Where a folder dialog opens: the folder the field shows, or the nearest folder above it that
// still exists (a removed project folder), or the user's home when the field is empty.
QString StartFolder(const std::string& shown) {
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(ToQ(shown)));
    while (!path.isEmpty()) {
        QFileInfo info(path);
        if (info.isDir()) return info.absoluteFilePath();
        QString parent = info.absolutePath();
        if (parent == path) break;
        path = parent;
    }
    return QDir::homePath();
}

// The platform's own folder dialog where it has one (Qt's otherwise, in the language of the
// installed translations).
std::optional<std::string> ChooseFolder(QWidget* parent, const std::string& title, const std::string& startFolder) {
    QFileDialog dialog(parent, ToQ(title), StartFolder(startFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return FromQ(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

}  // namespace

QtHost::QtHost() = default;

void QtHost::Attach(CFendrelDlg* model, QWidget* window) {
    model_ = model;
    window_ = window;
}

void QtHost::ShellOpen(const std::string& target) {
    if (target.empty()) return;
    QDesktopServices::openUrl(TargetUrl(target));
}

bool QtHost::SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(ToQ(text));
    return true;
}

std::optional<std::string> QtHost::BrowseForFolder(const std::string& title, const std::string& startFolder) {
    return ChooseFolder(window_, title, startFolder);
}

std::optional<std::string> QtHost::PickFolder(const std::string& title, const std::string& startFolder) {
    // Qt has one folder dialog; the two pickers of the window differ only in their buttons.
    return ChooseFolder(window_, title, startFolder);
}

void QtHost::StartTimer(int timerId, int periodMs) {
    QTimer*& timer = timers_[timerId];
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, timerId] {
            if (model_) model_->OnTimer(timerId);
        });
    }
    timer->start(periodMs);
}

void QtHost::StopTimer(int timerId) {
    auto it = timers_.find(timerId);
    if (it != timers_.end()) it->second->stop();
}

void QtHost::PostToUiThread(std::function<void()> call) {
    // A queued call on an object of the UI thread runs there, from any thread that posts it.
    QMetaObject::invokeMethod(this, [call = std::move(call)] { call(); }, Qt::QueuedConnection);
}

void QtHost::CloseWindow(CloseKind kind) {
    for (auto& [id, timer] : timers_) timer->stop();
    auto* dialog = qobject_cast<QDialog*>(window_.data());
    if (!dialog) return;
    if (kind == CloseKind::Accept) dialog->accept();
    else dialog->reject();
}

}  // namespace fendrel::ui::qt
