// Forms and controls with real windows: the modal loop, the keyboard, the
// popup menu, and the controls that the dialogs are made of.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "GuiTestSupport.h"
#include "SysUtils.h"
#include "TestForms.h"
#include "Timer.h"

using gui_test::ChildRect;
using gui_test::ClassOf;
using gui_test::PixelAt;
using gui_test::PumpFor;
using gui_test::PumpUntil;
using gui_test::SendKey;
using gui_test::TextOf;

namespace {

// A running application with its main form shown and active.
class ShownForm : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.CreateForm(main_);
    main_->Show();
    // Waiting here gives the tests a fixed starting state, with main_ as the active window. If
    // that takes more than PumpUntil's five seconds, the fatal failure in set-up keeps the test
    // body from running.
    ASSERT_TRUE(PumpUntil([this] { return GetActiveWindow() == main_->Handle(); }));
  }

  // Runs `step` from a timer tick inside whatever loop runs next (a modal
  // form's, a menu's), once `ready` holds.
  void Later(std::function<bool()> ready, std::function<void()> step) {
    // Later may be called again from inside a step, as two tests below do, so the timer is stopped
    // while its handler is being replaced.
    helper_.SetEnabled(false);
    helper_.SetInterval(50);
    // Both callables are copied into the handler, since Later returns before the first tick. What
    // they capture by reference belongs to the test body and must outlive the loop that runs them;
    // the tests ensure this by staying inside ShowModal or Popup meanwhile.
    helper_.SetOnTimer([this, ready, step](TObject*) {
      // A tick that finds the condition false does nothing and leaves the timer running, so
      // `ready` is polled about every 50 ms. Nothing here bounds that wait, so the condition has
      // to be one that comes true.
      if (ready()) {
        // Stopping before the step runs makes it happen once, even if the step dispatches messages
        // itself. Stopping afterwards would also switch off a timer that the step had just set
        // going through a nested Later.
        helper_.SetEnabled(false);
        step();
      }
    });
    helper_.SetEnabled(true);
  }

  // Members are destroyed in reverse order, so with the application declared first, the timer is
  // gone before the application is.
  TApplication application_;
  TTestForm* main_ = nullptr;
  TTimer helper_{nullptr, "Helper"};
};

}  // namespace

TEST_F(ShownForm, ShowModalReturnsTheResultAHandlerSets) {
  TDialogForm dialog(nullptr);
  dialog.bbSave.OnClick = [&dialog](TObject*) { dialog.SetModalResult(mrOk); };
  // Starts out as the wrong answer, so the check below also fails if the step never ran.
  bool main_enabled_while_modal = true;
  Later([&dialog] { return dialog.Visible(); },
        [&] {
          main_enabled_while_modal = IsWindowEnabled(main_->Handle()) != FALSE;
          // Posted, not sent: the tick's handler returns first, and the modal loop then dispatches
          // the click like any other message.
          PostMessageA(dialog.bbSave.Handle(), BM_CLICK, 0, 0);
        });
  // The call returns only after the click handler has set a result, so the checks after it see the
  // state once the modal loop has ended: the main window enabled again, the dialog hidden.
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(main_enabled_while_modal) << "the other windows take no input";
  EXPECT_TRUE(IsWindowEnabled(main_->Handle()));
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(ShownForm, TheCloseCommandCancelsAModalFormUnlessOnCloseKeepsIt) {
  TMemoForm dialog(nullptr);
  int closes = 0;
  dialog.OnClose = [&closes](TObject*, TCloseAction& action) {
    // Only the first close is turned down. The second leaves `action` as it was passed in, which
    // lets the form close.
    if (++closes == 1) {
      action = TCloseAction::caNone;
    }
  };
  Later([&dialog] { return dialog.Visible(); },
        [&dialog] {
          // Two routes to the same handler: the system menu's command, which Windows turns into
          // WM_CLOSE, and the message itself. Both are queued at once, so the second close is
          // already waiting when the first is refused.
          PostMessageA(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
          PostMessageA(dialog.Handle(), WM_CLOSE, 0, 0);
        });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(closes, 2) << "the first close was refused";
}

// The keys are pressed in two stages inside the modal loop. The first stage ends with the focus
// back on bbSave, the second moves on to bbCancel and ends the loop through its handler. What the
// steps saw is checked only after ShowModal has returned.
TEST_F(ShownForm, TabMovesTheFocusEnterPressesEscapeClosesNothing) {
  TDialogForm dialog(nullptr);
  std::vector<std::string> pressed;
  dialog.bbSave.OnClick = [&](TObject*) { pressed.push_back("save"); };
  dialog.bbCancel.OnClick = [&](TObject*) {
    pressed.push_back("cancel");
    dialog.SetModalResult(mrCancel);
  };
  std::vector<HWND> focus;
  bool visible_after_escape = false;
  // Real keystrokes go to whichever window is in the foreground, so being visible is not enough
  // before SendKey is used.
  Later([&dialog] { return dialog.Visible() && GetForegroundWindow() == dialog.Handle(); },
        [&] {
          focus.push_back(GetFocus());
          // Input arrives in the order it was sent. Once Enter has recorded "save", Escape has
          // been dealt with as well, which is what makes the visibility read in the next step
          // meaningful.
          SendKey(VK_ESCAPE);
          SendKey(VK_RETURN);  // presses bbSave
          SendKey(VK_TAB);
          SendKey(VK_TAB);
          Later([&] { return pressed.size() == 1; },
                [&] {
                  focus.push_back(GetFocus());
                  visible_after_escape = dialog.Visible();
                  // From bbSave the two earlier Tabs went to bbCancel and back, so this third one
                  // lands on bbCancel and Enter presses it.
                  SendKey(VK_TAB);
                  SendKey(VK_RETURN);  // presses bbCancel
                });
        });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  // Fatal, because the lines below index both entries.
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0], dialog.bbSave.Handle()) << "the panel before it is no tab stop";
  EXPECT_EQ(focus[1], dialog.bbSave.Handle()) << "Tab twice goes round the two buttons";
  EXPECT_TRUE(visible_after_escape);
  EXPECT_EQ(pressed, (std::vector<std::string>{"save", "cancel"}));
}

TEST_F(ShownForm, ArrowKeysMoveTheFocusOnlyToANeighbouringTabStop) {
  // Shown without a modal loop, so the test has to pump messages itself whenever it waits for
  // something.
  TDialogForm dialog(&application_);
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog.Handle(); }));
  // On the panel or the label, Enter would press nothing.
  gui_test::PressRecorder buttons;
  // The recorder takes over OnClick, so an Enter in any of the cases below leaves only a name
  // behind and does not do the dialog's own work.
  buttons.Watch({&dialog.bbSave, &dialog.bbCancel});
  // Each row gives the button that starts with the focus, the key, and the name of the button that
  // Enter should press next. Down on bbSave gives "bbCancel", while Down on bbCancel gives
  // "bbCancel" again, as the focus neither moves on to the label nor wraps round.
  const struct {
    TBitBtn* from;
    gui_test::NamedKey key;
    const char* to;
  } moves[] = {
      // The panel before bbSave and the label after bbCancel are no tab stops.
      {&dialog.bbSave, gui_test::kUp, "bbSave"},
      {&dialog.bbSave, gui_test::kLeft, "bbSave"},
      {&dialog.bbSave, gui_test::kDown, "bbCancel"},
      {&dialog.bbSave, gui_test::kRight, "bbCancel"},
      {&dialog.bbCancel, gui_test::kDown, "bbCancel"},
      {&dialog.bbCancel, gui_test::kRight, "bbCancel"},
      {&dialog.bbCancel, gui_test::kUp, "bbSave"},
      {&dialog.bbCancel, gui_test::kLeft, "bbSave"},
  };
  for (const auto& move : moves) {
    // The parentheses are needed: they build a string first, whereas name + " from " would add two
    // character pointers and not compile. A trace reads "Up from bbSave".
    SCOPED_TRACE(move.key.name + (" from " + move.from->Name()));
    // The focus is set anew for each row, so no row depends on where the one before left it.
    SetFocus(move.from->Handle());
    // Cleared before the keys are sent; otherwise the wait below would be satisfied at once by the
    // previous row's press.
    buttons.pressed.clear();
    SendKey(move.key.code);
    SendKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return !buttons.pressed.empty(); }))
        << "Enter pressed nothing: the focus left the buttons";
    // Comparing the whole list, not just its last name, also catches a key that pressed a button
    // by itself before Enter did.
    EXPECT_EQ(buttons.pressed, std::vector<std::string>{move.to});
  }
}

TEST_F(ShownForm, EscapeInAMemoClosesNothing) {
  TMemoForm dialog(nullptr);
  bool visible_after_escape = false;
  Later([&dialog] { return dialog.Visible() && GetForegroundWindow() == dialog.Handle(); },
        [&] {
          // Puts the caret before the first character with nothing selected, so the typed letter
          // becomes the first character of the text, where the next condition looks for it.
          SendMessageA(dialog.Memo1.Handle(), EM_SETSEL, 0, 0);
          SendKey(VK_ESCAPE);
          SendKey('X');  // typed once Escape has been dealt with
          // The virtual key 'X' without Shift types a small "x". Seeing it proves that the earlier
          // Escape has been processed too.
          Later([&] { return TextOf(dialog.Memo1.Handle()).compare(0, 1, "x") == 0; },
                [&] {
                  visible_after_escape = dialog.Visible();
                  // No button ends this form's loop, so the step closes it. The expected mrCancel
                  // therefore comes from this close, and only visible_after_escape tells whether
                  // Escape had closed the form sooner.
                  PostMessageA(dialog.Handle(), WM_CLOSE, 0, 0);
                });
        });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_TRUE(visible_after_escape) << "Escape closed the form";
}

TEST_F(ShownForm, PopupMenuRunsTheChosenItemBeforeItReturns) {
  std::vector<std::string> events;
  main_->First.OnClick = [&](TObject* sender) {
    // A wrong sender is recorded as "?", so the final comparison covers both which handler ran and
    // what it was passed.
    events.push_back(sender == &main_->First ? "first" : "?");
  };
  main_->Second.OnClick = [&](TObject* sender) {
    events.push_back(sender == &main_->Second ? "second" : "?");
  };
  // "#32768" is the window class of Windows menus. The menu runs a loop of its own inside Popup,
  // and the timer tick reaches the step through it.
  Later([] { return gui_test::FindOwnWindow("#32768") != nullptr; },
        [] {
          // A menu opened this way starts with nothing selected: the first Down selects the first
          // item, the second Down the second one.
          SendKey(VK_DOWN);
          SendKey(VK_DOWN);
          SendKey(VK_RETURN);
        });
  // A popup menu gets the keyboard only if its owner is in the foreground.
  SetForegroundWindow(main_->Handle());
  main_->Menu.Popup(300, 300);
  // Added after Popup returns. Had the item's handler been left for a later message, "returned"
  // would come first in the list or stand alone.
  events.push_back("returned");
  EXPECT_EQ(events, (std::vector<std::string>{"second", "returned"}));
}

TEST_F(ShownForm, SpeedButtonClicksWithTheMouseButNeverTakesTheFocus) {
  TDialogForm dialog(&application_);
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog.Handle(); }));
  int clicks = 0;
  dialog.Pick.OnClick = [&clicks](TObject*) { ++clicks; };
  // Read before the click, so that the comparison after it shows whether the click moved the
  // focus.
  HWND focus = GetFocus();
  gui_test::ClickAt(dialog.Pick.Handle(), 10, 10);
  EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_EQ(GetFocus(), focus);
  EXPECT_FALSE(GetWindowLongA(dialog.Pick.Handle(), GWL_STYLE) & WS_TABSTOP);

  dialog.Pick.SetEnabled(false);
  gui_test::ClickAt(dialog.Pick.Handle(), 10, 10);
  // There is no event to wait for when nothing should happen, so messages are pumped for a fixed
  // time in which an unwanted click could still arrive.
  PumpFor(300);
  EXPECT_EQ(clicks, 1) << "disabled: no click";
}

TEST_F(ShownForm, DialogFrameAndItsControls) {
  TDialogForm dialog(&application_);
  HWND window = dialog.Handle();
  // The path holds an ampersand, which captions often treat as a shortcut mark. Both the window
  // text and the Caption property must give it back unchanged.
  dialog.PathPanel.SetCaption("C:\\Work\\A&B");
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == window; }));
  gui_test::TakeScreenshot("dialogform");
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  const LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(style & WS_SYSMENU) << "the close button";
  EXPECT_EQ(TextOf(window), " ");

  HWND panel = dialog.PathPanel.Handle();
  EXPECT_EQ(ClassOf(panel), "TPanel");
  EXPECT_FALSE(GetWindowLongA(panel, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(TextOf(panel), "C:\\Work\\A&B");
  EXPECT_EQ(dialog.PathPanel.Caption(), "C:\\Work\\A&B");

  // The speed button's tip is registered for it.
  HWND tip = nullptr;
  // Each call continues after the tip window found last, and nullptr ends the search. The owner is
  // compared because other windows may have tips of their own.
  while ((tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr))) {
    if (GetWindow(tip, GW_OWNER) == window) {
      break;
    }
  }
  ASSERT_NE(tip, nullptr) << "no tip window for the dialog";
  char text[80] = "";
  TOOLINFOA tool{};
  // The shorter structure size leaves out members added later, so an older common controls library
  // accepts the request too.
  tool.cbSize = TTTOOLINFOA_V1_SIZE;
  tool.hwnd = window;
  // A tool is looked up by the pair of hwnd and uId, here the dialog and the button's handle. The
  // text stays empty if the tip was registered under another pair.
  tool.uId = reinterpret_cast<UINT_PTR>(dialog.Pick.Handle());
  tool.lpszText = text;
  SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_STREQ(text, "Сменить каталог");
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1) << "the only control with a tip";

  for (TBitBtn* button : {&dialog.bbSave, &dialog.bbCancel}) {
    // The button type is a number in the low bits, not a set of flags: BS_OWNERDRAW is 0x0B and
    // shares bits with other types, so it must be masked out and compared whole.
    EXPECT_EQ(GetWindowLongA(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_TRUE(GetWindowLongA(button->Handle(), GWL_STYLE) & WS_TABSTOP);
  }
  EXPECT_EQ(TextOf(dialog.bbSave.Handle()), "Сохранить");
}

TEST_F(ShownForm, ButtonImagesAreDrawnWithTheirBackgroundLeftOut) {
  TDialogForm dialog(&application_);
  dialog.Show();
  ASSERT_TRUE(PumpUntil([&] { return dialog.Visible(); }));
  // The pixels are read from the window itself, so painting that is still pending has to be done
  // first.
  UpdateWindow(dialog.Handle());
  HWND save = dialog.bbSave.Handle();
  const RECT client = gui_test::ClientRect(save);
  // Find the diskette's navy body; the fuchsia of its background must not
  // show anywhere on the button.
  int navy = 0;
  int fuchsia = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = PixelAt(save, x, y);
      // A comparison counts as 0 or 1, so each sum is the number of pixels with exactly that
      // colour.
      navy += c == RGB(0, 0, 128);
      fuchsia += c == RGB(255, 0, 255);
    }
  }
  EXPECT_GT(navy, 50) << "the diskette is drawn";
  EXPECT_EQ(fuchsia, 0) << "its background is transparent";

  // The folder tree: the enabled image has yellow folders, the disabled one
  // (the bitmap's right half) none.
  auto yellow_in_pick = [&] {
    HWND pick = dialog.Pick.Handle();
    // Called again at each count, since no message loop runs between SetEnabled below and the
    // reading of the pixels.
    UpdateWindow(pick);
    int yellow = 0;
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 23; ++x) {
        const COLORREF c = PixelAt(pick, x, y);
        yellow += c == RGB(255, 255, 0);
        // Adds to the same counter as the loop over bbSave, so the last check covers that button
        // and both looks of this one.
        fuchsia += c == RGB(255, 0, 255);
      }
    }
    return yellow;
  };
  EXPECT_GT(yellow_in_pick(), 10);
  dialog.Pick.SetEnabled(false);
  EXPECT_EQ(yellow_in_pick(), 0) << "the disabled look";
  EXPECT_EQ(fuchsia, 0);
}

TEST_F(ShownForm, MemoFillsTheFormWrapsAndKeepsEveryLine) {
  TMemoForm dialog(&application_);
  dialog.Show();
  gui_test::PumpFor(100);
  gui_test::TakeScreenshot("memoform");
  const RECT client = gui_test::ClientRect(dialog.Handle());
  HWND memo = dialog.Memo1.Handle();
  const RECT r = ChildRect(memo);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // ChildRect gives coordinates in the parent's client area, so a memo that fills the form has its
  // right and bottom equal to the client size.
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(r.bottom, client.bottom);
  const LONG style = GetWindowLongA(memo, GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  // A multiline edit wraps only when it cannot scroll sideways; either of the two horizontal
  // styles would leave the long line unbroken.
  EXPECT_FALSE(style & (WS_HSCROLL | ES_AUTOHSCROLL | ES_READONLY)) << "wraps, editable";
  EXPECT_TRUE(style & ES_WANTRETURN) << "Enter starts a new line";
  const std::string text = TextOf(memo);
  EXPECT_EQ(text,
            "Строка с пробелом в конце \r\nIt's a quote\r\n"
            "Очень длинная строка, которая не помещается в ширину поля и переносится на "
            "следующую\r\n");
  // Three line ends make four lines, the last one empty. A count of five or more is therefore
  // possible only if the long line was wrapped.
  EXPECT_GT(SendMessageA(memo, EM_GETLINECOUNT, 0, 0), 4) << "the long line wraps";
}
