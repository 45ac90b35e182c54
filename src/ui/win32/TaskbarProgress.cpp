#include "ui/win32/TaskbarProgress.h"

#include <shobjidl.h>

namespace fendrel::ui::win32 {

TaskbarProgress::~TaskbarProgress() {
    if (taskbar_) taskbar_->Release();
}

bool TaskbarProgress::Ready() {
    // Asked once: the window's thread has COM from the host, and a system that lacks the
    // interface will not gain it later.
    if (!tried_) {
        tried_ = true;
        ITaskbarList3* taskbar = nullptr;
        if (SUCCEEDED(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                         reinterpret_cast<void**>(&taskbar)))) {
            if (SUCCEEDED(taskbar->HrInit())) taskbar_ = taskbar;
            else taskbar->Release();
        }
    }
    return taskbar_ != nullptr;
}

void TaskbarProgress::Show(HWND window, int percent) {
    if (!window || !Ready()) return;
    if (percent < 0) {
        taskbar_->SetProgressState(window, TBPF_INDETERMINATE);
        return;
    }
    taskbar_->SetProgressState(window, TBPF_NORMAL);
    taskbar_->SetProgressValue(window, static_cast<ULONGLONG>(percent), 100);
}

void TaskbarProgress::Clear(HWND window) {
    if (!window || !taskbar_) return;
    taskbar_->SetProgressState(window, TBPF_NOPROGRESS);
}

}  // namespace fendrel::ui::win32
