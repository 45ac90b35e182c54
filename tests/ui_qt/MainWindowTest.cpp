#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "WindowFixture.h"
#include "ui/ControlIds.h"
#include "ui/HelpTexts.h"
#include "ui/qt/DialogUnits.h"

namespace fendrel::ui::qt::test {
namespace {

void ClickRow(QListWidget* list, int row) {
    QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void SelectOperation(WindowFixture& f, int index) {
    QListWidget* list = f.List(ids::kOperationList);
    list->scrollToItem(list->item(index));
    ClickRow(list, index);
}

TEST(MainWindow, IsTheFixedSizeDialogWithEveryControl) {
    WindowFixture f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Fendrel"));
    EXPECT_EQ(f.window->minimumSize(), f.window->maximumSize());
    EXPECT_FALSE(f.window->windowIcon().isNull());
    // SimSun is what the template was laid out for on the users' workstations.
    EXPECT_EQ(f.window->font().families().value(0), QStringLiteral("SimSun"));
    for (const ControlTemplate& control : DialogTemplate()) {
        if (control.id < 0) continue;
        SCOPED_TRACE(control.id);
        ASSERT_NE(f.Widget(control.id), nullptr);
        EXPECT_TRUE(f.window->rect().contains(f.Widget(control.id)->geometry()));
    }
    // The title text replaces the group box's template text.
    auto* frame = qobject_cast<QGroupBox*>(f.Widget(ids::kTitleGroup));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->title().startsWith(QStringLiteral("Corvane智能")));
    // Layout proportions follow the dialog units: the log is about 345/462 of the width.
    double share = static_cast<double>(f.Widget(ids::kActivityLog)->width()) / f.window->width();
    EXPECT_NEAR(share, 345.0 / 462.0, 0.01);
}

TEST(MainWindow, F5BeforeTheFirstSelectionUpdateIsRefused) {
    WindowFixture f;
    EXPECT_EQ(f.List(ids::kOperationList)->currentRow(), 16);  // "lastDo" default
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    EXPECT_EQ(f.LastLine(ids::kActivityLog), "不能执行！【16】");
}

TEST(MainWindow, F7AndF8MoveTheSelectionWithWrapAround) {
    WindowFixture f;
    SelectOperation(f, 0);
    QTest::keyClick(f.window.get(), Qt::Key_F7);
    EXPECT_EQ(f.List(ids::kOperationList)->currentRow(), 34);
    QTest::keyClick(f.window.get(), Qt::Key_F8);
    EXPECT_EQ(f.List(ids::kOperationList)->currentRow(), 0);
    QTest::keyClick(f.window.get(), Qt::Key_F8);
    EXPECT_EQ(f.List(ids::kOperationList)->currentRow(), 1);
}

TEST(MainWindow, SelectingAnOperationUpdatesHelpFieldsAndEnabledGroups) {
    WindowFixture f;
    SelectOperation(f, 6);  // file division: input and output folder, file type
    auto* help = qobject_cast<QPlainTextEdit*>(f.Widget(ids::kHelp));
    EXPECT_FALSE(help->toPlainText().isEmpty());
    EXPECT_EQ(help->toPlainText(), QString::fromStdString(f.model->GetControl(ids::kHelp).text).replace("\r\n", "\n"));
    EXPECT_TRUE(f.Widget(ids::kInputFolder)->isEnabled());
    EXPECT_TRUE(f.Widget(ids::kFileType)->isEnabled());
    EXPECT_FALSE(f.Widget(ids::kCode)->isEnabled());
    EXPECT_FALSE(f.Widget(ids::kTypeSelector)->isVisible());

    SelectOperation(f, 14);  // PCB download: type selector and code entry with its caption
    EXPECT_TRUE(f.Widget(ids::kTypeSelector)->isVisible());
    EXPECT_EQ(qobject_cast<QComboBox*>(f.Widget(ids::kTypeSelector))->count(), 3);
    EXPECT_TRUE(f.Widget(ids::kCode)->isEnabled());
    EXPECT_EQ(qobject_cast<QLabel*>(f.Widget(ids::kCodeCaption))->text(), QStringLiteral("物料代码"));
    EXPECT_FALSE(f.Widget(ids::kInputFolder)->isEnabled());
}

TEST(MainWindow, ArrowKeysWalkTheOperationListWhoseFocusSurvivesEachUpdate) {
    WindowFixture f;
    QListWidget* list = f.List(ids::kOperationList);
    SelectOperation(f, 6);
    ASSERT_TRUE(f.WaitFor([&] { return list->hasFocus(); }));
    // Each selection update disables and re-enables the list; the next key must still reach it.
    for (int expected : {7, 8}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(f.model->SelectedOperation(), expected);
        EXPECT_TRUE(list->hasFocus());
    }
}

TEST(MainWindow, LogLinesShowInTheNotesFieldAndDoubleClickEmptiesTheLog) {
    WindowFixture f;
    QListWidget* log = f.List(ids::kActivityLog);
    ASSERT_GT(log->count(), 2);
    ClickRow(log, 0);
    auto* notes = qobject_cast<QPlainTextEdit*>(f.Widget(ids::kNotes));
    EXPECT_EQ(notes->toPlainText(), log->item(0)->text());

    QRect rect = log->visualItemRect(log->item(0));
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(log->count(), 0);
    EXPECT_TRUE(notes->toPlainText().isEmpty());
    EXPECT_TRUE(f.model->GetControl(ids::kActivityLog).items.empty());
}

TEST(MainWindow, FetchedFileLinesOpenTheirFile) {
    auto catalogue = ops::BuiltInCatalogue();
    catalogue[31].runs = ops::RunsOn::Worker;
    catalogue[31].work = [](const ops::OperationInputs&, ops::RunContext& run) {
        run.ReportFetchedFile("  @获取文件成功【/tmp/图纸 A.pdf】", "/tmp/图纸 A.pdf");
    };
    WindowFixture f(kPcbDesigner, std::move(catalogue));
    SelectOperation(f, 31);
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    ASSERT_TRUE(f.WaitFor([&] { return f.LastLine(ids::kActivityLog) == "  @获取文件成功【/tmp/图纸 A.pdf】"; }));
    QListWidget* log = f.List(ids::kActivityLog);
    ASSERT_EQ(log->currentRow(), log->count() - 1);  // the newest line is selected already
    ClickRow(log, log->count() - 1);
    ASSERT_EQ(f.opened.urls.size(), 1u);
    EXPECT_EQ(f.opened.urls[0].toLocalFile(), QStringLiteral("/tmp/图纸 A.pdf"));
}

TEST(MainWindow, F1OpensTheHelpLinkAndF2TheRightsRequest) {
    WindowFixture f;
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kRightsRequest)), Qt::LeftButton);
    ASSERT_EQ(f.opened.urls.size(), 2u);
    EXPECT_EQ(f.opened.urls[0].toString().toStdString(), f.site.helpLink);
    EXPECT_EQ(f.opened.urls[1].toString().toStdString(), f.site.rightsRequestLink);
    EXPECT_TRUE(f.window->isVisible());
}

TEST(MainWindow, CopyIdPutsTheIdTextOnTheClipboardAndLogsIt) {
    WindowFixture f;
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kCopyId)), Qt::LeftButton);
    QString idText = qobject_cast<QLineEdit*>(f.Widget(ids::kIdText))->text();
    EXPECT_TRUE(idText.startsWith(QStringLiteral("CPU:BFEBFBFF000A0654←→HD:")));
    EXPECT_EQ(QApplication::clipboard()->text(), idText);
    EXPECT_EQ(f.LastLine(ids::kActivityLog), "已复制到剪贴板-[" + idText.toStdString() + "]");
}

// What a folder dialog showed when it was answered.
struct SeenDialog {
    QString title;
    QString directory;
    QString acceptLabel;
    QString lookInLabel;
};

// Answers the next modal folder dialog once it is shown: chooses `folder`, or cancels when it is
// empty. Polls, because the dialog opens inside the click that the test sends next. `seen`, when
// given, receives what the dialog showed; `screenshot`, when given, is where it is saved.
void AnswerFolderDialog(const QString& folder, SeenDialog* seen = nullptr, const QString& screenshot = {}) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, folder, seen, screenshot] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            poll->stop();
            poll->deleteLater();
            if (seen) {
                *seen = {dialog->windowTitle(), QDir(dialog->directory()).absolutePath(),
                         dialog->labelText(QFileDialog::Accept), dialog->labelText(QFileDialog::LookIn)};
            }
            if (!screenshot.isEmpty()) {
                // The folder list fills in the background; let it show before the picture.
                QTest::qWait(300);
                dialog->grab().save(screenshot);
            }
            if (folder.isEmpty()) {
                dialog->reject();
            } else {
                // In folder mode, accepting with no name typed chooses the folder on show.
                dialog->setDirectory(folder);
                QMetaObject::invokeMethod(dialog, "accept");
            }
            return;
        }
    });
    poll->start();
}

TEST(MainWindow, FolderPickersFillTheFieldAndCancellingChangesNothing) {
    WindowFixture f;
    SelectOperation(f, 6);
    fendrel::test::TempDir chosen;
    AnswerFolderDialog(QString::fromStdString(chosen.path()));
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kPickInput)), Qt::LeftButton);
    auto* input = qobject_cast<QLineEdit*>(f.Widget(ids::kInputFolder));
    EXPECT_EQ(std::filesystem::path(input->text().toStdString()), std::filesystem::path(chosen.path()));
    EXPECT_EQ(f.model->InputFolder(), input->text().toStdString());

    AnswerFolderDialog(QString());
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kBrowseOutput)), Qt::LeftButton);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(f.Widget(ids::kOutputFolder))->text().isEmpty());
    AnswerFolderDialog(QString());
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kPickInput)), Qt::LeftButton);
    EXPECT_EQ(std::filesystem::path(input->text().toStdString()), std::filesystem::path(chosen.path()));
}

TEST(MainWindow, FolderDialogsOpenAtTheFieldsFolderWithTheWindowsTitlesInChinese) {
    WindowFixture f;
    SelectOperation(f, 6);
    fendrel::test::TempDir root;
    const std::string project = root / "项目 A";
    std::filesystem::create_directories(project + "/图纸");
    f.model->OnFolderChosen(FolderRole::Input, project);
    SeenDialog seen;
    QDir().mkpath(QStringLiteral(FENDREL_ARTIFACTS_DIR));
    AnswerFolderDialog(QString(), &seen, QStringLiteral(FENDREL_ARTIFACTS_DIR "/folder-dialog.png"));
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kPickInput)), Qt::LeftButton);
    EXPECT_EQ(seen.title, QStringLiteral("选择输入文件夹"));
    EXPECT_EQ(std::filesystem::path(seen.directory.toStdString()), std::filesystem::path(project));
    // Qt's own words come from its Chinese translations.
    EXPECT_EQ(seen.acceptLabel, QStringLiteral("选择(&C)"));
    EXPECT_EQ(seen.lookInLabel, QStringLiteral("查找范围："));

    // A folder that has gone since: the dialog opens at the nearest folder above it that is left.
    f.model->OnFolderChosen(FolderRole::Output, project + "/已删除/更深");
    AnswerFolderDialog(QString(), &seen);
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kBrowseOutput)), Qt::LeftButton);
    EXPECT_EQ(seen.title, QStringLiteral("选择输出文件夹"));
    EXPECT_EQ(std::filesystem::path(seen.directory.toStdString()), std::filesystem::path(project));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(FENDREL_ARTIFACTS_DIR "/folder-dialog.png")));
}

TEST(MainWindow, EnterAfterARefusedSelectionExecutesNothingAndLogsNothing) {
    WindowFixture f(kStranger);
    SelectOperation(f, 31);  // clearing the log is open to everyone
    QWidget* execute = f.Widget(ids::kExecute);
    ASSERT_TRUE(execute->isEnabled());
    execute->setFocus();
    ASSERT_TRUE(f.WaitFor([&] { return execute->hasFocus(); }));
    // F8 moves on to clearing the number list, which needs a UID: Execute is disabled under the
    // focus, and the focus goes back to the operation list, not on to the next button.
    QTest::keyClick(f.window.get(), Qt::Key_F8);
    ASSERT_EQ(f.model->SelectedOperation(), 32);
    ASSERT_FALSE(execute->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.Widget(ids::kOperationList));
    const std::size_t lines = f.model->GetControl(ids::kActivityLog).items.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(f.window.get(), Qt::Key_Enter);
    EXPECT_EQ(f.model->GetControl(ids::kActivityLog).items.size(), lines);
    EXPECT_EQ(f.model->LastOutcome(), ExecuteOutcome::None);
}

TEST(MainWindow, EditsReachTheModel) {
    WindowFixture f;
    SelectOperation(f, 4);  // search: number list enabled
    auto* numbers = qobject_cast<QPlainTextEdit*>(f.Widget(ids::kNumberList));
    numbers->setFocus();
    QTest::keyClicks(numbers, "A1");
    QTest::keyClick(numbers, Qt::Key_Return);  // a line break, not Execute
    QTest::keyClicks(numbers, "B2");
    EXPECT_EQ(f.model->GetControl(ids::kNumberList).text, "A1\r\nB2");
    EXPECT_NE(f.LastLine(ids::kActivityLog).rfind("●", 0), 0u);  // nothing ran
}

TEST(MainWindow, WorkerLinesAppearWhileItRunsAndTheControlsComeBack) {
    auto catalogue = ops::BuiltInCatalogue();
    std::atomic<bool> release{false};
    catalogue[31].runs = ops::RunsOn::Worker;
    catalogue[31].work = [&release](const ops::OperationInputs&, ops::RunContext& log) {
        log.WriteStartBanner();
        log.AppendLog("  @first line");
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        log.AppendLog("  @second line");
        log.WriteEndBanner();
    };
    WindowFixture f(kPcbDesigner, std::move(catalogue));
    SelectOperation(f, 31);
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    // The first line shows while the worker still runs: the window keeps handling events.
    EXPECT_TRUE(f.WaitFor([&] { return f.LastLine(ids::kActivityLog) == "  @first line"; }));
    EXPECT_FALSE(f.Widget(ids::kExecute)->isEnabled());
    EXPECT_FALSE(f.Widget(ids::kOperationList)->isEnabled());
    release = true;
    EXPECT_TRUE(f.WaitFor([&] { return f.Widget(ids::kExecute)->isEnabled(); }));
    EXPECT_TRUE(f.Widget(ids::kOperationList)->isEnabled());
    std::string separator;
    for (int i = 0; i < 40; ++i) separator += "※";
    EXPECT_EQ(f.LastLine(ids::kActivityLog), separator);
}

int StartBanners(const WindowFixture& f) {
    const auto& log = f.model->GetControl(ids::kActivityLog).items;
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("●★【公用】文件划分●←") != std::string::npos && line.ends_with("开始");
    }));
}

TEST(MainWindow, ALocalOperationOnThousandsOfFilesKeepsTheWindowTurning) {
    WindowFixture f;
    f.host.StopTimer(timers::kVersionCheck);  // no start-up check beside the run
    fendrel::test::TempDir input, output;
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i) fendrel::test::WriteFile(input / fmt::format("图{:04}.pdf", i), "%PDF");
    SelectOperation(f, 6);
    f.model->OnFolderChosen(FolderRole::Input, input.path());
    f.model->OnFolderChosen(FolderRole::Output, output.path());

    // A timer of no interval fires on every turn of the event loop that finds nothing else to do.
    int turnsDuringRun = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (f.model->WorkerRunning()) ++turnsDuringRun;
    });
    turn.start(0);
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    ASSERT_TRUE(f.model->WorkerRunning());
    EXPECT_FALSE(f.Widget(ids::kExecute)->isEnabled());
    EXPECT_FALSE(f.Widget(ids::kOperationList)->isEnabled());
    // A second Execute by every way there is, while the first run goes on.
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    QTest::keyClick(f.window.get(), Qt::Key_Return);
    QTest::mouseClick(qobject_cast<QPushButton*>(f.Widget(ids::kExecute)), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.model->WorkerRunning(); }, 120000));
    turn.stop();

    EXPECT_GT(turnsDuringRun, 0);
    EXPECT_EQ(StartBanners(f), 1);
    EXPECT_EQ(f.model->LastRunOutcome(), ops::Outcome::Ran);
    EXPECT_NE(std::find_if(f.model->GetControl(ids::kActivityLog).items.begin(),
                           f.model->GetControl(ids::kActivityLog).items.end(),
                           [](const std::string& line) {
                               return line.ends_with("  @执行复制PDF文件小计数【3000】个创建文件夹【60】个");
                           }),
              f.model->GetControl(ids::kActivityLog).items.end());
    EXPECT_TRUE(f.Widget(ids::kExecute)->isEnabled());
}

TEST(MainWindow, AKeyPressWaitingWhileARunEndsStartsNoSecondRun) {
    auto catalogue = ops::BuiltInCatalogue();
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    catalogue[31].runs = ops::RunsOn::Worker;
    catalogue[31].work = [&](const ops::OperationInputs&, ops::RunContext&) {
        ++runs;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    WindowFixture f(kPcbDesigner, std::move(catalogue));
    f.host.StopTimer(timers::kVersionCheck);  // the run's calls are the only ones posted
    SelectOperation(f, 31);
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    ASSERT_TRUE(f.model->WorkerRunning());

    // The run ends while the window is busy: its last call waits in the queue, and the user's F5
    // and click on Execute wait behind it.
    const int posted = f.host.posts;
    release = true;
    while (f.host.posts == posted) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QPushButton* execute = qobject_cast<QPushButton*>(f.Widget(ids::kExecute));
    QMetaObject::invokeMethod(qApp, [&] { QTest::keyClick(f.window.get(), Qt::Key_F5); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(qApp, [&] { QTest::mouseClick(execute, Qt::LeftButton); }, Qt::QueuedConnection);
    ASSERT_TRUE(f.WaitFor([&] { return !f.model->WorkerRunning() && execute->isEnabled(); }));
    QTest::qWait(50);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(f.model->WorkerRunning());

    // Input made after the run has ended is the user's again.
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    EXPECT_TRUE(f.model->WorkerRunning());
    EXPECT_TRUE(f.WaitFor([&] { return !f.model->WorkerRunning(); }));
    EXPECT_EQ(runs.load(), 2);
}

TEST(MainWindow, TheActivityLogShowsWholeLinesAndScrollsSideways) {
    WindowFixture f;
    QListWidget* log = f.List(ids::kActivityLog);
    std::string longLine = "  @很长的一行";
    for (int i = 0; i < 40; ++i) longLine += fmt::format("【文件{:02}】", i);
    f.model->AppendLog(longLine);
    f.model->AppendLog("短");
    QTest::qWait(50);  // the list lays its lines out on the next turn
    const QString shown = log->item(log->count() - 2)->text();
    EXPECT_GE(log->visualItemRect(log->item(log->count() - 2)).width(), log->fontMetrics().horizontalAdvance(shown));
    EXPECT_EQ(log->textElideMode(), Qt::ElideNone);
    EXPECT_GT(log->horizontalScrollBar()->maximum(), 0);
    // Emptied, the log has nothing to scroll sideways any more.
    f.model->OnDoubleClick(ids::kActivityLog);
    f.model->AppendLog("短");
    QTest::qWait(50);
    EXPECT_EQ(log->horizontalScrollBar()->maximum(), 0);
}

TEST(MainWindow, TheIdFieldShowsTheStartOfItsText) {
    WindowFixture f;
    auto* id = qobject_cast<QLineEdit*>(f.Widget(ids::kIdText));
    ASSERT_TRUE(id->text().startsWith(QStringLiteral("CPU:")));
    EXPECT_EQ(id->cursorPosition(), 0);
    // The cursor at the start means the start is what the field scrolls to: its first
    // character sits at the left edge of the field.
    EXPECT_LT(id->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), id->width() / 4);
}

TEST(MainWindow, ALinkRunsAboutOneSecondAfterTheWindowOpened) {
    WindowFixture f(kPcbDesigner, ops::BuiltInCatalogue(), "fendrel://32,0/");
    EXPECT_EQ(f.List(ids::kOperationList)->currentRow(), 16);  // nothing happens at once
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.List(ids::kOperationList)->currentRow() == 32; }, 5000));
    auto log = f.model->GetControl(ids::kActivityLog).items;
    bool executed = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("已自动执行！") != std::string::npos;
    });
    EXPECT_TRUE(executed);
}

TEST(MainWindow, TheStatusTextScrollsOneFullWidthCharacterAStep) {
    WindowFixture f;
    SelectOperation(f, 6);
    auto* marquee = qobject_cast<QLabel*>(f.Widget(ids::kMarquee));
    QString first = marquee->text();
    ASSERT_TRUE(QTest::qWaitFor([&] { return marquee->text() != first; }, 3000));
    // Each step drops the leading character of the text shown before it.
    QString before = marquee->text();
    ASSERT_TRUE(QTest::qWaitFor([&] { return marquee->text() != before; }, 3000));
    EXPECT_EQ(marquee->text(), before.mid(1));
}

TEST(MainWindow, EscapeClosesTheWindow) {
    WindowFixture f;
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.window->result(), QDialog::Rejected);
}

// A user tells the operations apart by their labels, often by their last characters (上传 or
// 下载): every label shows whole from its start, never cut with "…"; one wider than the list
// scrolls into view sideways, and the item shows its full label when the pointer rests on it.
TEST(MainWindow, OperationLabelsShowWholeAndScrollSideways) {
    WindowFixture f;
    QListWidget* list = f.List(ids::kOperationList);
    ASSERT_EQ(list->count(), 35);
    QTest::qWait(50);  // the list lays its lines out on the next turn
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    const QFontMetrics metrics = list->fontMetrics();
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        SCOPED_TRACE(item->text().toStdString());
        const int width = metrics.horizontalAdvance(item->text());
        widest = std::max(widest, width);
        EXPECT_GE(list->visualItemRect(item).width(), width);
        EXPECT_EQ(item->toolTip(), item->text());
    }
    ASSERT_GT(widest, list->viewport()->width()) << "no label is wider than the list in this font";
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
}

// Pictures of the list scrolled to each of its parts, laid out as they are scrolled to (down the
// rows, across the width) in one image. Returns the rows that some part shows whole, top to
// bottom and from the start of the label to its end.
std::set<int> SaveListParts(QListWidget* list, const QString& path) {
    QScrollBar* down = list->verticalScrollBar();
    QScrollBar* across = list->horizontalScrollBar();
    auto positions = [](QScrollBar* bar) {
        std::vector<int> at;
        for (int v = bar->minimum(); v < bar->maximum(); v += std::max(1, bar->pageStep())) at.push_back(v);
        at.push_back(bar->maximum());
        return at;
    };
    const std::vector<int> rows = positions(down), columns = positions(across);
    const QSize tile = list->size();
    QImage picture(tile.width() * static_cast<int>(columns.size()), tile.height() * static_cast<int>(rows.size()),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    std::set<int> shownWhole;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            down->setValue(rows[r]);
            across->setValue(columns[c]);
            QApplication::processEvents();
            painter.drawPixmap(static_cast<int>(c) * tile.width(), static_cast<int>(r) * tile.height(), list->grab());
            const QRect visible = list->viewport()->rect();
            for (int row = 0; row < list->count(); ++row) {
                QRect text = list->visualItemRect(list->item(row));
                text.setWidth(list->fontMetrics().horizontalAdvance(list->item(row)->text()));
                if (visible.top() <= text.top() && text.bottom() <= visible.bottom() && visible.left() <= text.left())
                    shownWhole.insert(row);
                // The end of a long label is shown in the part scrolled fully to the right.
                if (c + 1 == columns.size() && visible.top() <= text.top() && text.bottom() <= visible.bottom() &&
                    text.right() <= visible.right())
                    shownWhole.insert(1000 + row);
            }
        }
    }
    painter.end();
    down->setValue(down->minimum());
    across->setValue(across->minimum());
    picture.save(path);
    return shownWhole;
}

// The screenshots to look at: the window of the workstation with every right (the widest value
// of the status row) with a long label selected, and every operation label as the list shows it.
void SaveWindowAndListPictures(const QString& name) {
    WindowFixture f(kAdministrator);
    SelectOperation(f, 33);
    f.model->AppendLog("  @复制文件【/home/designer/项目/2025/PCB-4471 控制板/输出/文件分类工具第1到50文件夹】");
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(FENDREL_ARTIFACTS_DIR));
    const QString window = QStringLiteral(FENDREL_ARTIFACTS_DIR "/") + name + QStringLiteral(".png");
    ASSERT_TRUE(f.window->grab().save(window));
    const std::set<int> shown = SaveListParts(
        f.List(ids::kOperationList), QStringLiteral(FENDREL_ARTIFACTS_DIR "/") + name + QStringLiteral("-operations.png"));
    for (int row = 0; row < 35; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(shown.count(row)) << "the start of the label in some part";
        EXPECT_TRUE(shown.count(1000 + row)) << "the end of the label in the part scrolled to the right";
    }
}

TEST(MainWindow, ScreenshotsOfEveryOperationLabelAndAFullStatusRow) {
    SaveWindowAndListPictures(QStringLiteral("main-window-administrator"));
}

// The status row's fields sit edge to edge. Each keeps to its own place, as the dialog's static
// controls do: a value too wide (the rights of a workstation with every right, "FFFFFFFF") is
// cut at its own edge. Emptied one at a time, a field changes no pixel outside its own place.
TEST(MainWindow, StatusRowFieldsAreCutAtTheirOwnEdges) {
    WindowFixture f(kAdministrator);
    auto* rights = qobject_cast<QLabel*>(f.Widget(ids::kRights));
    ASSERT_EQ(rights->text(), QStringLiteral("FFFFFFFF"));
    ASSERT_GT(rights->fontMetrics().horizontalAdvance(rights->text()), rights->width()) << "the value does not fit";
    const QFontMetrics metrics(f.window->font());
    // The scrolling text changes by itself; its place is left out of the comparison.
    const QRect marquee = f.Widget(ids::kMarquee)->geometry();
    for (const ControlTemplate& control : DialogTemplate()) {
        if (control.id != ids::kStatus && control.id != ids::kUserName && control.id != ids::kRights &&
            control.id != ids::kDepartment && control.id != ids::kMarquee)
            continue;
        SCOPED_TRACE(control.id);
        auto* field = qobject_cast<QLabel*>(f.Widget(control.id));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->geometry(),
                  DialogUnitsToPixels(QRect(control.x, control.y, control.width, control.height), metrics));
        const QImage with = f.window->grab().toImage();
        const QString text = field->text();
        field->setText(QString());
        const QImage without = f.window->grab().toImage();
        field->setText(text);
        int outside = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y) && !field->geometry().contains(x, y) &&
                    !marquee.contains(x, y))
                    ++outside;
        EXPECT_EQ(outside, 0) << "pixels of field " << control.id << " drawn outside its place";
    }
    // A magnified picture of the row, to look at.
    const QRect row = f.Widget(ids::kStatus)->geometry().united(marquee);
    f.window->grab(row).toImage().scaled(row.size() * 4).save(QStringLiteral(FENDREL_ARTIFACTS_DIR "/status-row-x4.png"));
}

TEST(MainWindow, ScreenshotAfterStartUpWithPcbUploadSelected) {
    WindowFixture f;
    SelectOperation(f, 13);
    // A line longer than the log is wide: it shows whole, with the scroll bar underneath.
    f.model->AppendLog("  @复制文件【/home/designer/项目/2025/PCB-4471 控制板/输出/文件分类工具第1到50文件夹】");
    QTest::qWait(50);
    QDir().mkpath(QStringLiteral(FENDREL_ARTIFACTS_DIR));
    QString path = QStringLiteral(FENDREL_ARTIFACTS_DIR "/main-window.png");
    ASSERT_TRUE(f.window->grab().save(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace fendrel::ui::qt::test
