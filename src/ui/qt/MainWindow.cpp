#include "ui/qt/MainWindow.h"

#include <algorithm>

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
    // "MS Shell Dlg" 9 pt on the users' workstations; a CJK font follows wherever it is missing.
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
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
        // Enter is the default button; a focused push button takes it itself, the number list
        // keeps it for its line breaks.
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
    if (event->type() == QEvent::MouseButtonPress) {
        pressedList_ = watched;
        pressChangedRow_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

void MainWindow::ShowEnabled(int id) {
    QWidget* widget = ControlWidget(id);
    const bool enabled = model_.GetControl(id).enabled;
    if (!enabled && widget->hasFocus()) focusWhileDisabled_ = widget;
    widget->setEnabled(enabled);
    if (enabled && focusWhileDisabled_ == widget) {
        widget->setFocus();
        focusWhileDisabled_ = nullptr;
    }
}

void MainWindow::OnLineAppended(int listId, const std::string& line) {
    auto* list = qobject_cast<QListWidget*>(ControlWidget(listId));
    if (!list) return;
    ScopedFlag mirroring(mirroring_);
    list->addItem(ToQ(line));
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
        if (edit->text() != ToQ(text)) edit->setText(ToQ(text));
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
