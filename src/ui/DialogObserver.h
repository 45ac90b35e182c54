#pragma once
// How a view follows the window model. Every change of a control's state is announced after it
// happened, on the UI thread; the view reads the new state from CFendrelDlg::Control(id).
#include <string>

#include "ops/common/TransferProgress.h"

namespace fendrel::ui {

/// Which part of a control's state changed.
enum class ControlAspect {
    Text,       ///< Control::text (edits, statics, captions, the group box title)
    Items,      ///< Control::items replaced or emptied (reload the whole list)
    Selection,  ///< Control::selection (-1: none)
    Enabled,
    Visible,
};

class IDialogObserver {
public:
    virtual ~IDialogObserver() = default;

    /// One aspect of one control changed. Announced only when the value really changed.
    virtual void OnControlChanged(int /*controlId*/, ControlAspect /*aspect*/) {}

    /// A list (the activity log 1002, the error list 1018 or the export list 1022) got one more
    /// line at its end, and that line is now the selected one. No separate Items or Selection
    /// announcement follows for it. When the list was emptied first (its 4000-line limit), an
    /// Items announcement came before.
    virtual void OnLineAppended(int /*listId*/, const std::string& /*line*/) {}

    /// The model asks for the keyboard focus on a control.
    virtual void OnFocusRequested(int /*controlId*/) {}

    /// The running transfer of the user's run has come further (the status field 1025 shows it
    /// as text already); null when the run has ended and the progress is gone. A few times a
    /// second at most.
    virtual void OnProgressChanged(const ops::TransferProgress* /*progress*/) {}

    /// A run on a worker thread has ended and the controls are given back.
    virtual void OnWorkerFinished() {}
};

}  // namespace fendrel::ui
