#include "ui/qt/MainWindow.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyledItemDelegate>

#include "ui/FendrelDlg.h"
#include "ui/qt/AppIcon.h"
#include "ui/qt/DialogUnits.h"

namespace fendrel::ui::qt {
namespace {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

// Multi-line fields hold CR LF line ends, as the system writes them; Qt shows "\n".
QString ToDisplayLines(const std::string& s) { return ToQ(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QFont DialogFont() {
    // "MS Shell Dlg" 9 pt is SimSun on the users' Chinese workstations, and the template is laid
    // out for it; the other CJK fonts follow wherever it is missing.
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}

// Gives every line of a list the width of the widest line it holds, so that a long line scrolls
// horizontally instead of being cut. The lists keep uniform item sizes (the log holds up to 4000
// lines), and Qt takes that uniform size from the first line alone.
class WholeLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The style's margins around the text, as measured on the line asked about.
        int margins = size.width() - option.fontMetrics.horizontalAdvance(index.data().toString());
        size.setWidth(std::max(size.width(), widestText_ + margins));
        return size;
    }

    /// Takes the rows from `first` on into account; from 0, forgets the lines measured before.
    void Measure(QListWidget* list, int first) {
        if (first == 0) widestText_ = 0;
        const QFontMetrics metrics = list->fontMetrics();
        int widest = widestText_;
        for (int row = first; row < list->count(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(list->item(row)->text()));
        if (widest == widestText_ && first != 0) return;
        widestText_ = widest;
        if (list->count() > 0) emit sizeHintChanged(list->model()->index(0, 0));
    }

private:
    int widestText_ = 0;
};

void MeasureLines(QListWidget* list, int first) {
    if (auto* delegate = dynamic_cast<WholeLineDelegate*>(list->itemDelegate())) delegate->Measure(list, first);
}

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

}  // namespace

MainWindow::MainWindow(CFendrelDlg& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle(QString::fromUtf8(kDialogCaption));
    setWindowIcon(MakeAppIcon());
    setFont(DialogFont());
    // Fixed size, no help button in the title bar.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFontMetrics metrics(font());
    setFixedSize(DialogUnitsToPixels(QSize(kDialogWidth, kDialogHeight), metrics));

    for (const ControlTemplate& control : DialogTemplate()) {
        QWidget* widget = CreateWidget(control);
        QRect place = DialogUnitsToPixels(QRect(control.x, control.y, control.width, control.height), metrics);
        // A drop-down list's template height includes its open list; the closed box is one line.
        if (control.kind == ControlKind::DropDownList) place.setHeight(std::min(place.height(), widget->sizeHint().height()));
        widget->setGeometry(place);
        if (control.id >= 0) {
            widgets_[control.id] = widget;
            ShowState(control.id);
        }
    }
    // The group box frames everything; keep it under the other controls.
    if (QWidget* frame = ControlWidget(ids::kTitleGroup)) frame->lower();
    BindShortcuts();
    model_.AddObserver(this);
}

MainWindow::~MainWindow() { model_.RemoveObserver(this); }

QWidget* MainWindow::ControlWidget(int id) const {
    auto it = widgets_.find(id);
    return it == widgets_.end() ? nullptr : it->second;
}

QWidget* MainWindow::CreateWidget(const ControlTemplate& control) {
    const int id = control.id;
    const QString text = ToQ(control.initialText);
    switch (control.kind) {
    case ControlKind::GroupBox:
        return new QGroupBox(text, this);
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, this);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        // As in the users' dialogs, Enter presses a focused button, otherwise the default one.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this, [this, id] { model_.OnButton(id); });
        return button;
    }
    case ControlKind::Static:
    case ControlKind::StaticRight: {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment((control.kind == ControlKind::StaticRight ? Qt::AlignRight : Qt::AlignLeft) |
                            (id < 0 ? Qt::AlignTop : Qt::AlignVCenter));
        return label;
    }
    case ControlKind::Edit:
    case ControlKind::EditReadOnly:
    case ControlKind::EditDigits: {
        auto* edit = new QLineEdit(text, this);
        edit->setReadOnly(control.kind == ControlKind::EditReadOnly);
        edit->setCursorPosition(0);
        if (control.kind == ControlKind::EditDigits)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& t) {
            if (!mirroring_) model_.OnTextEdited(id, FromQ(t));
        });
        return edit;
    }
    case ControlKind::EditMultiLine:
    case ControlKind::EditMultiLineReadOnly: {
        auto* edit = new QPlainTextEdit(text, this);
        edit->setReadOnly(control.kind == ControlKind::EditMultiLineReadOnly);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setTabChangesFocus(true);
        connect(edit, &QPlainTextEdit::textChanged, this, [this, id, edit] {
            if (!mirroring_) model_.OnTextEdited(id, FromQ(edit->toPlainText()));
        });
        return edit;
    }
    case ControlKind::ListBox: {
        auto* list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list->setUniformItemSizes(true);  // the log holds up to 4000 lines
        // Every list shows whole lines from their start and scrolls sideways, as the users' list
        // boxes do: an operation label cut with "…" would hide what tells two operations apart.
        list->setItemDelegate(new WholeLineDelegate(list));
        list->setTextElideMode(Qt::ElideNone);
        list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [this, id, list](int row) {
            if (pressedList_ == list->viewport()) pressChangedRow_ = true;
            if (!mirroring_) model_.OnSelectionChanged(id, row);
        });
        connect(list, &QListWidget::pressed, this, [this, id, list](const QModelIndex& index) {
            const bool sent = pressedList_ == list->viewport() && pressChangedRow_;
            pressedList_ = nullptr;
            if (!sent && !mirroring_) model_.OnSelectionChanged(id, index.row());
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id](QListWidgetItem*) {
            model_.OnDoubleClick(id);
        });
        return list;
    }
    case ControlKind::DropDownList: {
        auto* combo = new QComboBox(this);
        combo->setEditable(false);
        // activated() is sent for the user's choices only, never for the model's own changes.
        connect(combo, &QComboBox::activated, this, [this, id](int index) {
            if (!mirroring_) model_.OnSelectionChanged(id, index);
        });
        return combo;
    }
    }
    return new QWidget(this);
}

void MainWindow::BindShortcuts() {
    const std::pair<int, Key> keys[] = {
        {Qt::Key_F1, Key::F1}, {Qt::Key_F2, Key::F2}, {Qt::Key_F3, Key::F3},   {Qt::Key_F4, Key::F4},
        {Qt::Key_F5, Key::F5}, {Qt::Key_F7, Key::F7}, {Qt::Key_F8, Key::F8},   {Qt::Key_F11, Key::F11},
        {Qt::Key_F12, Key::F12},
    };
    for (auto [qtKey, key] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(qtKey), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key = key] { model_.OnKey(key); });
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        model_.OnKey(Key::Escape);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is the default button (the model presses Execute only while it is enabled); a
        // focused push button takes it itself, the number list keeps it for its line breaks.
        model_.OnKey(Key::Enter);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MainWindow::OnControlChanged(int controlId, ControlAspect aspect) {
    if (!ControlWidget(controlId)) return;
    switch (aspect) {
    case ControlAspect::Text: ShowText(controlId); break;
    case ControlAspect::Items: ShowItems(controlId); break;
    case ControlAspect::Selection: ShowSelection(controlId); break;
    case ControlAspect::Enabled: ShowEnabled(controlId); break;
    case ControlAspect::Visible: ControlWidget(controlId)->setVisible(model_.GetControl(controlId).visible); break;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (droppingInput_) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::ShortcutOverride:
            // Accepted, so that the shortcut map leaves the key alone; the key press is dropped.
            event->accept();
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        pressedList_ = watched;
        pressChangedRow_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

bool MainWindow::FocusParked() const {
    const QWidget* focus = focusWidget();
    return focus == nullptr || focus == this;
}

void MainWindow::ShowEnabled(int id) {
    QWidget* widget = ControlWidget(id);
    const bool enabled = model_.GetControl(id).enabled;
    if (!enabled && focusWidget() == widget) {
        focusWhileDisabled_ = widget;
        setFocus(Qt::OtherFocusReason);
    }
    widget->setEnabled(enabled);
    if (!enabled || !focusWhileDisabled_ || !FocusParked()) return;
    if (focusWhileDisabled_ == widget) {
        widget->setFocus(Qt::OtherFocusReason);
        focusWhileDisabled_ = nullptr;
    } else if (id == ids::kOperationList && !focusWhileDisabled_->isEnabled()) {
        widget->setFocus(Qt::OtherFocusReason);
        focusWhileDisabled_ = nullptr;
    }
}

void MainWindow::OnWorkerFinished() {
    // Keys and clicks made while the run ended may still wait in the queue, behind the call that
    // ended it; handled now, with Execute enabled again, an F5 pressed during the run would start
    // a second one. They are let go by unused before the window takes input again.
    DropWaitingInput();
}

void MainWindow::DropWaitingInput() {
    if (droppingInput_) return;
    ScopedFlag dropping(droppingInput_);
    qApp->installEventFilter(this);
    // A nested event loop would not deliver what was posted before the call that ended the run,
    // so the posted events are sent first, then whatever the window system holds.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(this);
}

void MainWindow::OnLineAppended(int listId, const std::string& line) {
    auto* list = qobject_cast<QListWidget*>(ControlWidget(listId));
    if (!list) return;
    ScopedFlag mirroring(mirroring_);
    list->addItem(ToQ(line));
    MeasureLines(list, list->count() - 1);
    list->setCurrentRow(list->count() - 1);
    list->scrollToBottom();
}

void MainWindow::OnFocusRequested(int controlId) {
    if (QWidget* widget = ControlWidget(controlId)) widget->setFocus();
}

void MainWindow::ShowState(int id) {
    ShowText(id);
    ShowItems(id);
    QWidget* widget = ControlWidget(id);
    ShowEnabled(id);
    widget->setVisible(model_.GetControl(id).visible);
}

void MainWindow::ShowText(int id) {
    ScopedFlag mirroring(mirroring_);
    const std::string& text = model_.GetControl(id).text;
    QWidget* widget = ControlWidget(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(ToQ(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // A text set for the user shows from its start (the ID text, a long folder path), as
        // the users' edit controls show it; Qt would put the cursor at its end.
        if (edit->text() != ToQ(text)) {
            edit->setText(ToQ(text));
            edit->setCursorPosition(0);
        }
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        QString shown = ToDisplayLines(text);
        if (multi->toPlainText() != shown) multi->setPlainText(shown);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(ToQ(text));
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (!text.empty()) button->setText(ToQ(text));
    }
}

void MainWindow::ShowItems(int id) {
    ScopedFlag mirroring(mirroring_);
    const Control& control = model_.GetControl(id);
    QStringList items;
    for (const auto& item : control.items) items << ToQ(item);
    if (auto* list = qobject_cast<QListWidget*>(ControlWidget(id))) {
        list->clear();
        list->addItems(items);
        // An operation's full label also shows when the pointer rests on it, whatever part of
        // the list is scrolled into view.
        if (id == ids::kOperationList)
            for (int row = 0; row < list->count(); ++row) list->item(row)->setToolTip(list->item(row)->text());
        MeasureLines(list, 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(ControlWidget(id))) {
        combo->clear();
        combo->addItems(items);
    } else {
        return;
    }
    ShowSelection(id);
}

void MainWindow::ShowSelection(int id) {
    ScopedFlag mirroring(mirroring_);
    int selection = model_.GetControl(id).selection;
    if (auto* list = qobject_cast<QListWidget*>(ControlWidget(id))) {
        list->setCurrentRow(selection);
        if (selection < 0) list->clearSelection();
    } else if (auto* combo = qobject_cast<QComboBox*>(ControlWidget(id))) {
        combo->setCurrentIndex(selection);
    }
}

}  // namespace fendrel::ui::qt
