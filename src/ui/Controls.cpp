/*
 * Keeps each control's state in a map keyed by id, seeded from the dialog template, and tells
 * registered observers about changes after they happen. Setters reach state through At, which
 * creates an entry for any id, and they return early when the value is unchanged, so observers
 * hear only real changes. Get never inserts. Each announcement loop walks a copy of the observer
 * list. AppendLine, RequestFocus and the progress and worker announcements notify on every call,
 * with no change check.
 */
#include "ui/Controls.h"

#include <algorithm>

#include "ui/DialogTemplate.h"

namespace fendrel::ui {

ControlSet::ControlSet() {
    for (const ControlTemplate& t : DialogTemplate()) {
        // The id -1 entry gets no state. Other entries take their text and visibility from the
        // template; selection and enabled keep the Control defaults.
        if (t.id < 0) continue;
        Control& c = controls_[t.id];
        c.text = t.initialText;
        c.visible = t.visible;
    }
}

void ControlSet::AddObserver(IDialogObserver* observer) {
    // Null and already registered observers are ignored, so an observer added twice is still told
    // once per change.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void ControlSet::RemoveObserver(IDialogObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

const Control& ControlSet::Get(int id) const {
    // Unknown ids are also invisible. The static lets a reference be returned without inserting
    // into the map.
    static const Control kUnknown{{}, {}, -1, false, false};
    auto it = controls_.find(id);
    return it == controls_.end() ? kUnknown : it->second;
}

// operator[] inserts a default Control for an id not yet known.
Control& ControlSet::At(int id) { return controls_[id]; }

void ControlSet::Announce(int id, ControlAspect aspect) {
    // A copy, so an observer may unsubscribe while it is told.
    auto observers = observers_;
    for (IDialogObserver* o : observers) o->OnControlChanged(id, aspect);
}

void ControlSet::SetText(int id, const std::string& text) {
    Control& c = At(id);
    if (c.text == text) return;
    c.text = text;
    Announce(id, ControlAspect::Text);
}

void ControlSet::SetItems(int id, std::vector<std::string> items) {
    Control& c = At(id);
    // Example: same items with selection 1 gives no Items announcement, selection -1 and a
    // Selection announcement. New items with no selection gives only Items. New items with a
    // selection gives Items, then Selection.
    bool hadSelection = c.selection != -1;
    if (c.items != items) {
        c.items = std::move(items);
        c.selection = -1;
        Announce(id, ControlAspect::Items);
    } else if (hadSelection) {
        c.selection = -1;
    }
    if (hadSelection) Announce(id, ControlAspect::Selection);
}

void ControlSet::SetSelection(int id, int index) {
    Control& c = At(id);
    // Example: index 3 with three items becomes -1. If nothing was selected, nothing is announced.
    if (index < 0 || index >= static_cast<int>(c.items.size())) index = -1;
    if (c.selection == index) return;
    c.selection = index;
    Announce(id, ControlAspect::Selection);
}

void ControlSet::SetEnabled(int id, bool enabled) {
    Control& c = At(id);
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    Announce(id, ControlAspect::Enabled);
}

void ControlSet::SetVisible(int id, bool visible) {
    Control& c = At(id);
    if (c.visible == visible) return;
    c.visible = visible;
    Announce(id, ControlAspect::Visible);
}

void ControlSet::AppendLine(int id, const std::string& line) {
    Control& c = At(id);
    c.items.push_back(line);
    // The new line is selected without a Selection announcement; OnLineAppended stands for both.
    c.selection = static_cast<int>(c.items.size()) - 1;
    auto observers = observers_;
    for (IDialogObserver* o : observers) o->OnLineAppended(id, line);
}

void ControlSet::RequestFocus(int id) {
    auto observers = observers_;
    for (IDialogObserver* o : observers) o->OnFocusRequested(id);
}

void ControlSet::AnnounceProgress(const ops::TransferProgress* progress) {
    auto observers = observers_;
    for (IDialogObserver* o : observers) o->OnProgressChanged(progress);
}

void ControlSet::AnnounceWorkerFinished() {
    auto observers = observers_;
    for (IDialogObserver* o : observers) o->OnWorkerFinished();
}

}  // namespace fendrel::ui
