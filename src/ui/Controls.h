#pragma once
// The state of the window's controls, by id, with change announcements to the observers.
#include <map>
#include <string>
#include <vector>

#include "ui/DialogObserver.h"

namespace fendrel::ui {

/// What a view shows of one control. Which fields matter depends on the kind: edits and statics
/// use `text`, lists and drop-downs `items` and `selection`.
struct Control {
    std::string text;
    std::vector<std::string> items;
    int selection = -1;  ///< -1: nothing selected
    bool enabled = true;
    bool visible = true;
};

class ControlSet {
public:
    /// All controls of the dialog template in their initial state.
    ControlSet();

    void AddObserver(IDialogObserver* observer);
    void RemoveObserver(IDialogObserver* observer);

    /// The state of a control; an unknown id gives an empty, disabled control.
    const Control& Get(int id) const;

    void SetText(int id, const std::string& text);
    void SetItems(int id, std::vector<std::string> items);
    /// Selects an item; an index outside the items clears the selection, as a list box does.
    void SetSelection(int id, int index);
    void SetEnabled(int id, bool enabled);
    void SetVisible(int id, bool visible);
    /// Appends one line and selects it.
    void AppendLine(int id, const std::string& line);
    void RequestFocus(int id);
    void AnnounceWorkerFinished();
    void AnnounceProgress(const ops::TransferProgress* progress);

private:
    Control& At(int id);
    void Announce(int id, ControlAspect aspect);

    std::map<int, Control> controls_;
    std::vector<IDialogObserver*> observers_;
};

}  // namespace fendrel::ui
