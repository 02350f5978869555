// Choosing Kelmar's folder in the settings dialog: the open-file dialog behind
// the speed button, the folder it gives, accepting an existing folder into
// InputPath and the settings file, refusing a missing one, and cancelling.
// The system's dialogs are real: the steps type into them and press their
// buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "MainWindowFixture.h"

using dialog_test::Steps;

namespace {

// Path stands between other entries and a second section follows, so comparing the whole file
// shows whether anything but Path was touched.
const char kSettings[] =
    "[Parameters]\r\nTimeRange=500\r\nPath=C:\\Old\r\nFile=REPORT.PRN\r\nPrintCopy=2\r\n"
    "[Other]\r\nKey=Value\r\n";

// The ways to close the dialog without accepting it.
struct Closer {
  const char* what;
  // Gets the open dialog as a plain TForm; the entries that press a button cast it back to
  // TSetsForm.
  std::function<void(TForm&)> close;
};

// The messages are posted, so the step that runs a closer returns before the dialog handles them.
// Alt+F4 needs no form, since the key goes to whatever window is active.
const Closer kClosers[] = {
    {"Закрыть", [](TForm& f) { dialog_test::PressButton(static_cast<TSetsForm&>(f).bbCancel); }},
    {"the close button", [](TForm& f) { PostMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    {"WM_CLOSE", [](TForm& f) { PostMessageA(f.Handle(), WM_CLOSE, 0, 0); }},
    {"Alt+F4", [](TForm&) { dialog_test::PressAltF4(); }},
};

// A root keeps its backslash, because "C:" alone would mean the current folder of that drive.
// "C:\Work\" becomes "C:\Work", while "C:\" and a lone "\" come back unchanged.
std::string WithoutTrailingBackslash(std::string folder) {
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') {
    folder.pop_back();
  }
  return folder;
}

class SettingsChoiceTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    work_ = folder_ / "Work";
    ASSERT_TRUE(CreateDirectoryA(work_.c_str(), nullptr));
    // The name is 157 characters long: 7 for "Kelmar " and 150 for the W's. With the temporary
    // folder in front, the path still has to stay within the limit of CreateDirectoryA, or SetUp
    // fails here.
    wide_ = folder_ / ("Kelmar " + std::string(150, 'W'));
    ASSERT_TRUE(CreateDirectoryA(wide_.c_str(), nullptr));
  }

  // Adds steps that press the speed button as the mouse does and, once the
  // open-file dialog is up, run `in_dialog` on it and then type `name` into
  // it and confirm it (an empty name cancels the dialog).
  static void PickFile(
      Steps& steps,
      const std::string& name,
      std::function<void(HWND)> in_dialog = [](HWND) {}) {
    // This only queues the steps; they run later, when the dialog is opened. Locals that
    // `in_dialog` captures by reference must therefore live until PressSettings or ShowModal
    // returns.
    steps
        .When(
            "the settings dialog is active", [] { return Active(SetsDialog()); },
            [] {
              HWND button = SetsDialog()->SpeedButton1.Handle();
              // The clicks are posted, not sent: a sent one would not return before the open-file
              // dialog had closed, and the next step could never answer it.
              PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
              PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
            })
        .When(
            "the open-file dialog is shown",
            [] { return dialog_test::ShownOpenFileDialog() != nullptr; },
            [name, in_dialog] {
              // `name` and `in_dialog` are captured by value because PickFile has returned long
              // before this runs.
              HWND dialog = dialog_test::ShownOpenFileDialog();
              in_dialog(dialog);
              dialog_test::AnswerFileDialog(dialog, name);
            });
  }

  // Adds steps that wait for the settings dialog to be back and active, run
  // `look` on it, and then press `button` (posted, as a click is).
  static void ThenPress(
      Steps& steps,
      TBitBtn TSetsForm::*button,
      std::function<void(TSetsForm&)> look = [](TSetsForm&) {}) {
    // Also works without a pick before it: with no open-file dialog up, the condition is met as
    // soon as the settings dialog is active.
    steps.When(
        "the settings dialog is active again",
        [] { return !dialog_test::ShownOpenFileDialog() && Active(SetsDialog()); },
        [button, look] {
          TSetsForm* dialog = SetsDialog();
          // Looks first, since the press may close the dialog.
          look(*dialog);
          dialog_test::PressButton(dialog->*button);
        });
  }

  TempFolder folder_;
  // Existing folders, without a trailing backslash.
  std::string work_;
  std::string wide_;  // its path is wider than the panel
};

}  // namespace

TEST_F(SettingsChoiceTest, PanelAndOpenFileDialogStartFromInputPath) {
  char root[MAX_PATH];
  // Gives the root of the current drive, such as "C:\", which is where a lone backslash leads.
  GetFullPathNameA("\\", sizeof root, root, nullptr);
  // In the second case InputPath lacks its backslash: the panel shows the folder with one, yet
  // InputPath must come back exactly as it was set.
  const struct {
    std::string input_path;
    std::string panel;
    std::string folder_shown;
  } cases[] = {
      {work_ + "\\", work_ + "\\", work_},
      {work_, work_ + "\\", work_},
      {"\\", "\\", WithoutTrailingBackslash(root)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("InputPath " + c.input_path);
    SetInputPath(c.input_path);
    std::string panel_at_open, initial_dir, folder_shown, name_shown, filter_shown;
    LRESULT filters = 0;
    Steps steps;
    // This step closes nothing, so the first step of PickFile, which waits for the same state, can
    // follow at once.
    steps.When(
        "the settings dialog is active", [] { return Active(SetsDialog()); },
        [&] { panel_at_open = SetsDialog()->PathPanel.Caption(); });
    // The empty name cancels the pick after the readings, which lets the next step check that the
    // panel is unchanged.
    PickFile(steps, "", [&](HWND dialog) {
      folder_shown = dialog_test::FolderShown(dialog);
      name_shown = gui_test::TextOf(dialog_test::FileNameEdit(dialog));
      HWND types = GetDlgItem(dialog, cmb1);
      filter_shown = gui_test::TextOf(types);
      filters = SendMessageA(types, CB_GETCOUNT, 0, 0);
    });
    std::string panel_after_cancel;
    ThenPress(steps, &TSetsForm::bbCancel, [&](TSetsForm& dialog) {
      initial_dir = dialog.OpenDialog.InitialDir();
      panel_after_cancel = dialog.PathPanel.Caption();
    });
    // The queued steps run within this call, so what they recorded can be checked only after it.
    PressSettings(steps);
    EXPECT_EQ(panel_at_open, c.panel);
    EXPECT_EQ(initial_dir, c.panel) << "InitialDir";
    EXPECT_EQ(folder_shown, c.folder_shown);
    EXPECT_EQ(name_shown, "kelmar");
    EXPECT_EQ(filter_shown, "kelmar.exe");
    EXPECT_EQ(filters, 1) << "one filter";
    EXPECT_EQ(panel_after_cancel, c.panel) << "a cancelled pick keeps the panel";
    EXPECT_EQ(InputPath(), c.input_path) << "closed with Закрыть";
  }
}

TEST_F(SettingsChoiceTest, EveryPickStartsFromThePresetNameAndTheFirstFolder) {
  SetInputPath(work_ + "\\");
  std::string panel_after_first, initial_dir_then, name_then;
  Steps steps;
  // A full path into the parent of the starting folder, so the first pick visibly changes the
  // panel.
  PickFile(steps, folder_ / "other.exe");
  // ThenPress would press a button and end the dialog; this step only reads, leaving it open for a
  // second pick.
  steps.When(
      "the first pick is shown",
      [] { return !dialog_test::ShownOpenFileDialog() && Active(SetsDialog()); },
      [&] { panel_after_first = SetsDialog()->PathPanel.Caption(); });
  PickFile(steps, "", [&](HWND dialog) {
    // Read while the second open-file dialog is up, to see the folder it was started with.
    initial_dir_then = SetsDialog()->OpenDialog.InitialDir();
    name_then = gui_test::TextOf(dialog_test::FileNameEdit(dialog));
  });
  ThenPress(steps, &TSetsForm::bbCancel);
  PressSettings(steps);
  std::string folder = folder_.Path();
  folder.pop_back();
  // A picked folder is shown without a trailing backslash, unlike the folder shown on opening.
  EXPECT_EQ(panel_after_first, folder);
  EXPECT_EQ(name_then, "kelmar");
  // Still the folder from InputPath, although the panel has moved on to the picked one.
  EXPECT_EQ(initial_dir_then, work_ + "\\");
}

TEST_F(SettingsChoiceTest, ThePickedFilesFolderIsShownAndSaveMakesItInputPath) {
  // The panel shows a picked folder without its trailing backslash and InputPath gets it with one.
  // A root already ends in a backslash, so "C:\" must stay "C:\" in both and not gain a second.
  // None of the picked files is created: only the folder matters.
  const struct {
    const char* what;
    std::string typed;
    std::string panel;
    std::string input_path;
  } cases[] = {
      {"a file in a folder below the root", work_ + "\\kelmar.exe", work_, work_ + "\\"},
      {"a file in a drive's root folder", "C:\\kelmar.exe", "C:\\", "C:\\"},
      {"the preset name in a folder without kelmar.exe", "kelmar", work_, work_ + "\\"},
      {"a folder wider than the panel", wide_ + "\\kelmar.exe", wide_, wide_ + "\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetInputPath(work_ + "\\");
    std::string panel;
    Steps steps;
    PickFile(steps, c.typed);
    ThenPress(steps, &TSetsForm::bbSave,
              [&](TSetsForm& dialog) { panel = dialog.PathPanel.Caption(); });
    PressSettings(steps);
    EXPECT_EQ(panel, c.panel);
    EXPECT_EQ(InputPath(), c.input_path);
    // No case writes a settings file, so one found here would have been made by Save.
    EXPECT_FALSE(PathExists(SettingsFile())) << "no settings file is made";
  }
}

TEST_F(SettingsChoiceTest, AcceptingWritesThePathIntoAnExistingSettingsFile) {
  WriteSettingsFile(kSettings);
  // Set directly, so that the change to InputPath and the change to the file can be told apart
  // from their starting values.
  SetInputPath("C:\\Old\\");
  Steps steps;
  PickFile(steps, work_ + "\\kelmar.exe");
  ThenPress(steps, &TSetsForm::bbSave);
  PressSettings(steps);
  EXPECT_EQ(InputPath(), work_ + "\\");
  std::string expected = kSettings;
  // "C:\Old" is 6 characters, so exactly the old value is replaced and the line end after it
  // stays. The new value carries its trailing backslash.
  expected.replace(expected.find("C:\\Old"), 6, work_ + "\\");
  EXPECT_EQ(ReadBytes(SettingsFile()), expected) << "only Path changes";
}

TEST_F(SettingsChoiceTest, SaveWithoutPickingTakesTheCurrentFolderAgain) {
  const struct {
    const char* what;
    std::string input_path;
    bool settings_file;
  } cases[] = {
      // Windows takes a lone backslash for the root of the current drive.
      {"no settings file, a lone backslash", "\\", false},
      {"a settings file", work_ + "\\", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case decides for itself whether the file exists; one left by an earlier case would
    // spoil the check that none is made.
    RemoveSettingsFile();
    if (c.settings_file) {
      WriteSettingsFile(kSettings);
    }
    SetInputPath(c.input_path);
    Steps steps;
    // There is no PickFile before it, so Save works on the folder the dialog opened with.
    ThenPress(steps, &TSetsForm::bbSave);
    PressSettings(steps);
    EXPECT_EQ(InputPath(), c.input_path);
    if (c.settings_file) {
      std::string expected = kSettings;
      // The path is written even though InputPath itself did not change, because the file still
      // held "C:\Old".
      expected.replace(expected.find("C:\\Old"), 6, c.input_path);
      EXPECT_EQ(ReadBytes(SettingsFile()), expected);
    } else {
      EXPECT_FALSE(PathExists(SettingsFile()));
    }
  }
}

TEST_F(SettingsChoiceTest, AMissingFolderIsNamedInAMessageAndTheDialogStaysOpen) {
  const std::string picked_then_removed = folder_ / "Gone";
  // This folder has to exist while it is picked; it is removed only just before Save.
  ASSERT_TRUE(CreateDirectoryA(picked_then_removed.c_str(), nullptr));
  const std::string a_file = folder_ / "notes.txt";
  // The path exists but names a file, so a check for mere existence would wrongly accept it.
  WriteBytes(a_file, "not a folder");
  const struct {
    const char* what;
    std::string typed;
    std::string panel;
    bool remove_before_save;
  } cases[] = {
      {"a name typed in a folder that is not there", folder_ / "Missing\\kelmar.exe",
       folder_ / "Missing", false},
      {"a folder removed after it was picked", picked_then_removed + "\\kelmar.exe",
       picked_then_removed, true},
      {"a file where the folder should be", a_file + "\\kelmar.exe", a_file, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettingsFile(kSettings);
    SetInputPath("C:\\Old\\");
    // The starting values of `stayed` and `result_while_open` fail the checks below if the last
    // step never runs.
    gui_test::BoxContent box;
    bool stayed = false;
    int result_while_open = -1;
    std::string panel_after;
    Steps steps;
    PickFile(steps, c.typed);
    ThenPress(steps, &TSetsForm::bbSave, [&](TSetsForm&) {
      if (c.remove_before_save) {
        // Runs after the pick and before the press of Save. RemoveDirectoryA takes only empty
        // folders, which holds because kelmar.exe is typed but never created.
        EXPECT_TRUE(RemoveDirectoryA(c.panel.c_str()));
      }
    });
    steps.When(
        "the message box is shown", [] { return dialog_test::ShownMessageBox(); },
        [&] {
          HWND shown = dialog_test::ShownMessageBox();
          // The content is read before OK, which destroys the box.
          box = gui_test::ReadBox(shown);
          dialog_test::PressOk(shown);
        });
    // The refused Save must leave the dialog running. It is cancelled here, as PressSettings would
    // otherwise not return.
    steps.When(
        "the settings dialog is active again",
        [] { return !dialog_test::ShownMessageBox() && Active(SetsDialog()); },
        [&] {
          TSetsForm* dialog = SetsDialog();
          stayed = dialog->Visible();
          result_while_open = dialog->ModalResult();
          panel_after = dialog->PathPanel.Caption();
          dialog_test::PressButton(dialog->bbCancel);
        });
    PressSettings(steps);
    EXPECT_EQ(box.caption, "Vorta for Kelmar") << "the application title";
    // The message names the folder as the panel shows it, without a trailing backslash.
    EXPECT_EQ(box.text, "Папка <" + c.panel + "> не найдена!");
    EXPECT_FALSE(box.icon);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    // Compares the middle of the box with the middle of the screen; the 2 pixels allow for halves
    // lost in integer division.
    EXPECT_NEAR((box.frame.left + box.frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_NEAR((box.frame.top + box.frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(result_while_open, mrNone);
    EXPECT_EQ(panel_after, c.panel);
    EXPECT_EQ(InputPath(), "C:\\Old\\");
    EXPECT_EQ(ReadBytes(SettingsFile()), kSettings);
  }
}

TEST_F(SettingsChoiceTest, CancelOrTheCloseCommandAfterAPickChangesNothing) {
  for (const Closer& closer : kClosers) {
    SCOPED_TRACE(closer.what);
    // Written anew for each closer, so a change made by one cannot hide in the next.
    WriteSettingsFile(kSettings);
    SetInputPath("C:\\Old\\");
    std::string panel;
    Steps steps;
    PickFile(steps, work_ + "\\kelmar.exe");
    // ThenPress can only press a button, while some closers send a command or a key.
    steps.When(
        "the settings dialog is active again",
        [] { return !dialog_test::ShownOpenFileDialog() && Active(SetsDialog()); },
        [&] {
          panel = SetsDialog()->PathPanel.Caption();
          closer.close(*SetsDialog());
        });
    PressSettings(steps);
    EXPECT_EQ(panel, work_) << "the pick was shown";
    // The dialog must be gone here, not merely hidden.
    EXPECT_EQ(SetsDialog(), nullptr) << "closed";
    EXPECT_EQ(InputPath(), "C:\\Old\\");
    EXPECT_EQ(ReadBytes(SettingsFile()), kSettings);
  }
}

TEST_F(SettingsChoiceTest, ModalResultIsNoneWhileOpenOkWhenAcceptedCancelWhenClosed) {
  struct Case {
    Closer closer;
    int result;
  };
  std::vector<Case> cases;
  for (const Closer& closer : kClosers) {
    // Every way of closing without accepting has to give the same result; Save is added after the
    // loop as the one that differs.
    cases.push_back({closer, mrCancel});
  }
  cases.push_back(
      {{"Сохранить", [](TForm& f) { dialog_test::PressButton(static_cast<TSetsForm&>(f).bbSave); }},
       mrOk});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closer.what);
    TSetsForm dialog(nullptr);
    // The dialog is built here without the main window, so nothing else fills in the panel. It
    // needs an existing folder, or Save would refuse it and ShowModal would not return.
    dialog.PathPanel.SetCaption(work_);
    int while_open = -1;
    Steps steps;
    steps.When(
        "the dialog is active", [&dialog] { return Active(&dialog); },
        [&] {
          while_open = dialog.ModalResult();
          c.closer.close(dialog);
        });
    // ShowModal blocks until the dialog closes, so the steps must be running before it.
    steps.Start();
    EXPECT_EQ(dialog.ShowModal(), c.result);
    EXPECT_EQ(while_open, mrNone);
  }
}
