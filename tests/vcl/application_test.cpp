// The application object: its window, the run of the main form, the message
// pump, minimizing, and the boxes of the default exception handler.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "GuiTestSupport.h"
#include "SysUtils.h"
#include "TestForms.h"
#include "Timer.h"

using gui_test::BoxSeen;
using gui_test::BoxWatcher;
using gui_test::PumpUntil;

namespace {

// Both numbers lie in the WM_USER range, which Windows leaves to window classes, so no system
// message arrives under them. A handler bound to kFailingMessage throws. kCountedMessage is mostly
// a marker: posted messages are handled in the order they were posted, so its arrival shows that
// those posted before it have been taken from the queue.
const UINT kFailingMessage = WM_USER + 7;
const UINT kCountedMessage = WM_USER + 8;

// A main form that logs its events and closes on its first activation.
class RecordingForm : public TTestForm {
 public:
  // Each handler writes down the visibility or close action it finds at that moment, so the log
  // shows the state of the form as well as the order of events.
  explicit RecordingForm(TComponent* owner) : TTestForm(owner) {
    OnCreate = [this](TObject*) { Log().push_back(Visible() ? "create shown" : "create"); };
    OnActivate = [this](TObject*) {
      Log().push_back(Visible() ? "activate shown" : "activate");
      // Closing here lets Run return without a user. The entry is pushed first, so "activate"
      // always stands before "close" in the log.
      Close();
    };
    OnClose = [](TObject*, TCloseAction& action) {
      // The action is logged as it arrives and left unchanged, so the entry tells which action a
      // main form's close starts with.
      Log().push_back(action == TCloseAction::caHide ? "close caHide" : "close");
    };
  }
  // One log serves all instances and outlives the form, so a test can read it after the run but
  // must clear it before creating a form.
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
};

}  // namespace

TEST(ApplicationWindow, IsAnUnownedWindowOfItsOwnClassWithTheTitleAsText) {
  TApplication application;
  application.SetTitle("Vorta for Kelmar");
  HWND window = application.Handle();
  EXPECT_EQ(gui_test::ClassOf(window), "TApplication");
  EXPECT_EQ(gui_test::TextOf(window), "Vorta for Kelmar");
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_FALSE(IsWindowVisible(window)) << "until the application runs";

  // The text is set through Windows, not SetTitle, so a title cached in the object would fail the
  // next check.
  SetWindowTextA(window, "Другой заголовок");
  EXPECT_EQ(application.Title(), "Другой заголовок") << "the title is the window's text";

  TTestForm form(&application);
  EXPECT_EQ(GetWindow(form.Handle(), GW_OWNER), window) << "it owns the forms";
  EXPECT_FALSE(GetWindowLongA(form.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW)
      << "the forms have no task-bar button of their own";
}

TEST(ApplicationWindow, MinimizingTwiceDoesNothingTheSecondTime) {
  TApplication application;
  HWND window = application.Handle();
  application.Minimize();
  EXPECT_TRUE(IsIconic(window));
  // SW_HIDE takes away visibility but leaves the window iconic. A second ShowWindow with a
  // minimizing command would make it visible again, which the last check would catch.
  ShowWindow(window, SW_HIDE);
  application.Minimize();
  EXPECT_TRUE(IsIconic(window));
  EXPECT_FALSE(IsWindowVisible(window)) << "a minimized, hidden application stays hidden";
}

TEST(ApplicationWindow, PassesTheFocusOnToAFormThatIsShownAndTakesInput) {
  TApplication application;
  HWND window = application.Handle();
  ShowWindow(window, SW_SHOWNOACTIVATE);
  TTestForm form(&application);
  TDialogForm dialog(&application);
  dialog.Handle();  // its controls' windows, which the cases name, exist from here
  form.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form.Button2.Handle(); }))
      << "the active control has the focus when the form is shown";
  // Posted after the steps of a case, so handled once all that they set off
  // is over.
  bool settled = false;
  form.BindMessage(kCountedMessage, [&settled](TMessage&) { settled = true; });

  // The cases run in order and each builds on the windows and focus the previous one left. The
  // focus handles are read while this array is built, so the controls must already have windows;
  // the arrange steps run later, in the loop.
  const struct {
    const char* what;
    std::function<void()> arrange;
    HWND focus;
  } cases[] = {
      {"the form shown again, then the application window (back from the tray)",
       [&] {
         application.Minimize();
         ShowWindow(form.Handle(), SW_HIDE);
         ShowWindow(window, SW_HIDE);
         ShowWindow(form.Handle(), SW_RESTORE);
         // The application window comes last, so it is the one that has to hand the focus on to
         // the form already shown.
         ShowWindow(window, SW_SHOW);
       },
       form.Button2.Handle()},
      {"the application window activated over the form: its own focus comes back",
       [&] {
         // Button1 is not the form's initial active control, so a focus that simply went back to
         // Button2 would fail here.
         SetFocus(form.Button1.Handle());
         SetActiveWindow(window);
       },
       form.Button1.Handle()},
      {"a second form, activated last",
       [&] {
         dialog.Show();
         SetActiveWindow(window);
       },
       dialog.bbSave.Handle()},
      {"the form activated last takes no input",
       [&] {
         // The dialog stays visible but disabled, so the focus has to go to the other form, where
         // Button1 had it last since the second case.
         EnableWindow(dialog.Handle(), FALSE);
         SetActiveWindow(window);
       },
       form.Button1.Handle()},
      {"no form shown: the application window keeps it",
       [&] {
         dialog.Hide();
         form.Hide();
         SetActiveWindow(window);
       },
       window},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    settled = false;
    PostMessageA(form.Handle(), kCountedMessage, 0, 0);
    // Both conditions are needed: the focus may match for a moment before the messages set off by
    // the steps have been handled. A failure ends the test, as later cases depend on this state.
    ASSERT_TRUE(PumpUntil([&] { return settled && GetFocus() == c.focus; }))
        << "the focus is on " << gui_test::ClassOf(GetFocus()) << " \""
        << gui_test::TextOf(GetFocus()) << "\"";
  }
}

TEST(ApplicationRun, CreatesShowsActivatesAndEndsWhenTheMainFormCloses) {
  TApplication application;
  // The log is static, so entries of an earlier run in the same process would otherwise spoil the
  // comparison.
  RecordingForm::Log().clear();
  RecordingForm* main = nullptr;
  application.CreateForm(main);
  EXPECT_EQ(application.MainForm(), main);
  EXPECT_EQ(RecordingForm::Log(), (std::vector<std::string>{"create"}))
      << "OnCreate ran within CreateForm, before the form was shown";

  application.Run();
  EXPECT_TRUE(application.Terminated());
  EXPECT_EQ(RecordingForm::Log(),
            (std::vector<std::string>{"create", "activate shown", "close caHide"}));
  EXPECT_TRUE(IsWindowVisible(application.Handle())) << "the task-bar button while running";
}

TEST(ApplicationRun, TheMainFormsCloseBoxEndsTheRunLikeClose) {
  TApplication application;
  TTestForm* main = nullptr;
  application.CreateForm(main);
  int closes = 0;
  main->OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
  // Posting leaves WM_CLOSE to the message loop, so it is handled after this handler has returned,
  // as a click on the close box would be.
  main->OnActivate = [main](TObject*) { PostMessageA(main->Handle(), WM_CLOSE, 0, 0); };
  application.Run();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(application.Terminated());
}

TEST(ApplicationRun, CloseActionNoneKeepsTheProgramRunning) {
  TApplication application;
  TTestForm* main = nullptr;
  application.CreateForm(main);
  int closes = 0;
  main->OnClose = [&closes](TObject*, TCloseAction& action) {
    // The first call makes closes 1 and refuses with caNone; the second makes it 2 and leaves the
    // action alone, which ends the run.
    if (++closes == 1) {
      action = TCloseAction::caNone;
    }
  };
  main->OnActivate = [main](TObject*) {
    main->Close();
    main->Close();
  };
  application.Run();
  EXPECT_EQ(closes, 2);
}

TEST(ApplicationMessages, ProcessMessagesDispatchesWhatWaitsAndReturns) {
  TApplication application;
  TTestForm form(&application);
  int seen = 0;
  form.BindMessage(kCountedMessage, [&seen](TMessage& m) {
    ++seen;
    m.Result = 5;
  });
  for (int i = 0; i < 3; ++i) {
    PostMessageA(form.Handle(), kCountedMessage, 0, 0);
  }
  application.ProcessMessages();
  EXPECT_EQ(seen, 3);
  // Only a sent message brings a result back, so the 5 is checked here and not on the three posted
  // ones.
  EXPECT_EQ(SendMessageA(form.Handle(), kCountedMessage, 0, 0), 5) << "the handler's result";
  EXPECT_FALSE(application.Terminated());
}

TEST(ApplicationMessages, DefaultHandlerAnswersTheEndOfSessionQueryWithYes) {
  TApplication application;
  TTestForm form(&application);
  int queries = 0;
  form.BindMessage(WM_QUERYENDSESSION, [&](TMessage& m) {
    ++queries;
    // The answer is left to DefaultHandler; the bound handler only counts, which proves that the
    // query passed through it.
    form.DefaultHandler(m);
  });
  EXPECT_EQ(SendMessageA(form.Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_EQ(queries, 1);
  EXPECT_TRUE(IsWindow(form.Handle())) << "the query closes nothing";
}

TEST(DefaultExceptionHandler, ShowsTheMessageCaptionedWithTheTitle) {
  TApplication application;
  SetWindowTextA(application.Handle(), "Vorta for Kelmar");
  // The watcher must exist before the box opens, because the call that shows the box blocks this
  // thread until it is closed.
  BoxWatcher watcher;
  application.ShowException(Exception("Cannot open file C:\\отчет.txt"));
  const BoxSeen seen = watcher.Seen();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, "Vorta for Kelmar");
  EXPECT_EQ(seen.text, "Cannot open file C:\\отчет.txt");
  // Windows shares its stock icons, so loading one again gives the same handle and the two can be
  // compared.
  EXPECT_EQ(seen.icon, LoadIconA(nullptr, IDI_HAND)) << "the error icon";
  EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
}

TEST(DefaultExceptionHandler, MessageBoxWithoutIconHasOnlyOK) {
  TApplication application;
  application.SetTitle("Vorta for Kelmar");
  BoxWatcher watcher;
  EXPECT_EQ(application.MessageBox("Папка <C:\\Нет\\> не найдена!", MB_OK), IDOK);
  const BoxSeen seen = watcher.Seen();
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.caption, "Vorta for Kelmar");
  EXPECT_EQ(seen.text, "Папка <C:\\Нет\\> не найдена!");
  EXPECT_EQ(seen.icon, nullptr);
  EXPECT_EQ(seen.buttons, std::vector<int>{IDOK});
}

TEST(DefaultExceptionHandler, FormsTakeNoInputWhileTheBoxIsOpen) {
  TApplication application;
  TTestForm form(&application);
  form.Show();
  // It starts as true so that the test fails if the probe never sees the box.
  bool enabled_during_box = true;
  TTimer probe(nullptr, "Probe");
  probe.SetInterval(50);
  // The box's own message loop delivers the timer's ticks while MessageBox blocks. Class "#32770"
  // is that of Windows dialog boxes, so ticks without a box open change nothing.
  probe.SetOnTimer([&](TObject*) {
    if (gui_test::FindOwnWindow("#32770")) {
      enabled_during_box = IsWindowEnabled(form.Handle()) != FALSE;
    }
  });
  BoxWatcher watcher(10000, 500);
  application.MessageBox("modal", MB_OK);
  watcher.Seen();
  EXPECT_FALSE(enabled_during_box);
  EXPECT_TRUE(IsWindowEnabled(form.Handle())) << "enabled again after the box";
}

// A failure that escapes a handler must not unwind through DispatchMessage:
// the window procedure shows it and the loop goes on.
TEST(DefaultExceptionHandler, AFailureInABoundHandlerIsShownAndTheLoopGoesOn) {
  TApplication application;
  SetWindowTextA(application.Handle(), "Vorta for Kelmar");
  TTestForm form(&application);
  int after = 0;
  form.BindMessage(kFailingMessage, [](TMessage&) { throw Exception("Сбой печати"); });
  form.BindMessage(kCountedMessage, [&after](TMessage&) { ++after; });
  // This failure takes another path than the bound message: BM_CLICK makes the button report a
  // click, which runs OnClick.
  form.Button1.OnClick = [](TObject*) { throw EDatabaseError("Table is not open"); };

  struct Case {
    std::function<void()> cause;
    const char* message;
  };
  const Case cases[] = {
      {[&] { PostMessageA(form.Handle(), kFailingMessage, 0, 0); }, "Сбой печати"},
      {[&] { PostMessageA(form.Button1.Handle(), BM_CLICK, 0, 0); }, "Table is not open"},
  };
  for (const Case& c : cases) {
    BoxWatcher watcher;
    c.cause();
    PostMessageA(form.Handle(), kCountedMessage, 0, 0);
    // Posting only queues the messages, so nothing has been counted yet for this case; the pump
    // below must raise the count, from 0 to 1 in the first case.
    const int before = after;
    ASSERT_TRUE(PumpUntil([&] { return after > before; }, 15000)) << c.message;
    const BoxSeen seen = watcher.Seen();
    EXPECT_TRUE(seen.found) << c.message;
    EXPECT_EQ(seen.caption, "Vorta for Kelmar");
    EXPECT_EQ(seen.text, c.message);
  }
}
