// The help dialog as "Справка" opens it: its frame, the memo that fills it,
// the help text byte for byte, wrapping, typing that is not kept, the close
// commands and the key that closes nothing, and a screenshot kept for a
// person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "MainWindowFixture.h"

using dialog_test::Steps;
using gui_test::ChildRect;
using gui_test::ClientRect;
using gui_test::FrameCentre;
using gui_test::TextOf;

namespace {

// The help text as the program stores it, in Windows-1251: a blank before a
// closing quote belongs to the line; the text ends with an empty line.
const char* const kHelpLines[] = {
    "Программа Vorta (далее программа) предназначена для печати ",
    "отчетов программы \"Kelmar\" версии 3.0 и выше.",
    "Программа самостоятельно отчеты не формирует, а лишь печатает ",
    "готовые формы. Решает проблемы печати отчетов из ДОС на ",
    "лазерных принтерах, принтерах с интерфейсом USB, а также ",
    "сетевых принтерах. Программа позицианируется как добавление",
    "к программе \"Kelmar\", и не претендует на замену тех механизмов ",
    "и способов печати отчетов, которые Вы используете. Т.е. если Вас",
    "устраивает вид отчетных форм и способ их получения, программу",
    "Vorta использовать не следует.",
    "- - - - - - - - -",
    "",
};

// Each stored line gets a line end, the last, empty one included, so the text closes with two line
// ends in a row.
std::string HelpText() {
  std::string text;
  for (const char* line : kHelpLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Tests drive the dialog through Steps: pairs of a condition and an action, run while PressHelp
// has the dialog open. Checks on the closed dialog belong after PressHelp or WhileOpen.
class HelpDialogTest : public MainWindowTest {
 protected:
  // Opens the dialog, runs `look` once it is active and painted, then closes
  // it with the close command.
  void WhileOpen(std::function<void(THelpForm&)> look) {
    // Set once `look` has returned; the closing step waits for it, so the dialog cannot be closed
    // under a look still running.
    bool looked = false;
    Steps steps;
    steps
        .When(
            "the help dialog is active", [] { return Active(HelpDialog()); },
            [&] {
              // Draws the dialog at once, so that a look which takes a screenshot finds its
              // contents on the screen.
              dialog_test::PaintNow(HelpDialog()->Handle());
              look(*HelpDialog());
              looked = true;
            })
        .When(
            "the look has been taken", [&] { return looked && HelpDialog(); },
            [] { PostMessageA(HelpDialog()->Handle(), WM_CLOSE, 0, 0); });
    PressHelp(steps);
    EXPECT_EQ(HelpDialog(), nullptr) << "closed";
  }
};

// SendKey takes virtual-key codes, which equal the character codes for digits and capital letters
// only; a small 'a' would be a numeric keypad key. No Shift is pressed, so "AB" arrives as "ab".
void Type(const std::string& keys) {
  for (char key : keys) {
    gui_test::SendKey(static_cast<WORD>(key));
  }
}

}  // namespace

TEST_F(HelpDialogTest, DialogFrameFilledByAnEditableMemoThatHasTheFocus) {
  WhileOpen([this](THelpForm& dialog) {
    HWND window = dialog.Handle();
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(style & WS_SYSMENU) << "the close button";
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(TextOf(window), "Справка");
    const RECT client = ClientRect(window);
    EXPECT_EQ(client.right, 392);
    EXPECT_EQ(client.bottom, 259);
    const POINT centre = FrameCentre(window);
    // One pixel of tolerance, because halving an odd size rounds.
    EXPECT_NEAR(centre.x, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR(centre.y, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    // The owner is the application's window, not the main form; the main form is disabled all the
    // same while the dialog is open.
    EXPECT_EQ(GetWindow(window, GW_OWNER), application_.Handle());
    EXPECT_FALSE(IsWindowEnabled(form_->Handle())) << "the main window takes no input";

    HWND memo = dialog.Memo1.Handle();
    EXPECT_EQ(gui_test::ClassOf(memo), "Edit");
    const RECT r = ChildRect(memo);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 392);
    EXPECT_EQ(r.bottom, 259);
    const LONG memo_style = GetWindowLongA(memo, GWL_STYLE);
    EXPECT_TRUE(memo_style & ES_MULTILINE);
    EXPECT_TRUE(memo_style & WS_VSCROLL) << "a vertical scroll bar";
    EXPECT_FALSE(memo_style & (WS_HSCROLL | ES_AUTOHSCROLL)) << "no sideways scrolling: wraps";
    EXPECT_FALSE(memo_style & ES_READONLY);
    EXPECT_TRUE(memo_style & ES_WANTRETURN) << "Enter starts a new line";
    EXPECT_EQ(GetFocus(), memo);
    const std::optional<LOGFONTA> face = gui_test::FontOf(memo);
    // A failed ASSERT leaves only this lambda. WhileOpen then still marks the look as taken and
    // closes the dialog.
    ASSERT_TRUE(face);
    EXPECT_STREQ(face->lfFaceName, "MS Sans Serif");
    // A negative height asks for a character height in pixels: 8 points at 96 dots per inch are 8
    // * 96 / 72, rounded to 11.
    EXPECT_EQ(face->lfHeight, -11);
  });
  EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
}

TEST_F(HelpDialogTest, TheHelpTextByteForByte) {
  std::string text;
  // The text is copied out while the dialog is open, since the memo no longer exists once
  // WhileOpen returns.
  WhileOpen([&text](THelpForm& dialog) { text = TextOf(dialog.Memo1.Handle()); });
  EXPECT_EQ(text, HelpText());
}

TEST_F(HelpDialogTest, LongLinesWrapWithinTheMemo) {
  WhileOpen([](THelpForm& dialog) {
    HWND memo = dialog.Memo1.Handle();
    RECT area;
    // The rectangle the edit control formats text in, which can be narrower than its client area;
    // lines must wrap to this width.
    SendMessageA(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    const int width = area.right - area.left;
    HDC dc = GetDC(memo);
    // A DC from GetDC starts with the system font. Without the memo's own font selected, the
    // measured widths would not be those on the screen.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(memo, WM_GETFONT, 0, 0)));
    auto pixels = [dc](const std::string& text) {
      SIZE size{0, 0};
      GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
      return static_cast<int>(size.cx);
    };
    int wider = 0;
    for (const char* line : kHelpLines) {
      // The comparison adds 1 for each stored line too wide for the memo, and so bound to wrap at
      // least once.
      wider += pixels(line) > width;
    }
    const auto visual_lines = static_cast<int>(SendMessageA(memo, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < visual_lines; ++i) {
      // EM_GETLINE reads the buffer's size from its first word and adds no terminating zero. The
      // size given is 511, and the returned count, not a zero byte, sets the length of the string.
      char text[512] = {};
      *reinterpret_cast<WORD*>(text) = sizeof text - 1;
      const auto n =
          static_cast<int>(SendMessageA(memo, EM_GETLINE, i, reinterpret_cast<LPARAM>(text)));
      std::string shown(text, static_cast<size_t>(n));
      while (!shown.empty() && shown.back() == ' ') {
        shown.pop_back();  // a blank where the line breaks takes no room
      }
      EXPECT_LE(pixels(shown), width) << "visual line " << i << ": " << shown;
    }
    // The old font goes back and the DC is released before the ASSERT below, which could otherwise
    // leave the lambda with the DC still held.
    SelectObject(dc, old);
    ReleaseDC(memo, dc);
    // If no line were too wide, the width checks above would pass without any wrapping. With 12
    // stored lines, the check that follows asks for at least 13 + wider visual lines.
    ASSERT_GT(wider, 0) << "some line of the help text is wider than the memo";
    // Every stored line, the empty one included, plus the empty line after the
    // final line end, plus one more for each line that wraps at least once.
    EXPECT_GE(visual_lines, static_cast<int>(std::size(kHelpLines)) + 1 + wider);
  });
}

TEST_F(HelpDialogTest, TextTypedIntoTheMemoIsGoneAtTheNextOpening) {
  LRESULT lines_before = 0, lines_after = 0;
  std::string typed_text;
  bool open_after_enter = false;
  Steps steps;
  steps
      .When(
          "the help dialog is active", [] { return Active(HelpDialog()); },
          [&] {
            HWND memo = HelpDialog()->Memo1.Handle();
            lines_before = SendMessageA(memo, EM_GETLINECOUNT, 0, 0);
            // Puts the caret at the very start, so the keys land before the help text and the next
            // step can look for them there.
            SendMessageA(memo, EM_SETSEL, 0, 0);
            Type("AB");
            gui_test::SendKey(VK_RETURN);
          })
      .When(
          "the keys have arrived",
          [] {
            HWND memo = HelpDialog()->Memo1.Handle();
            return TextOf(memo).compare(0, 4, "ab\r\n") == 0;
          },
          [&] {
            HWND memo = HelpDialog()->Memo1.Handle();
            typed_text = TextOf(memo);
            lines_after = SendMessageA(memo, EM_GETLINECOUNT, 0, 0);
            // Read before the close is posted, so it tells what Enter did and not what WM_CLOSE
            // did.
            open_after_enter = HelpDialog()->Visible();
            PostMessageA(HelpDialog()->Handle(), WM_CLOSE, 0, 0);
          });
  PressHelp(steps);
  // The typed line stands in front of an otherwise unchanged text, which shows that the memo
  // accepts typing; the second opening below then has to start from the stored text.
  EXPECT_EQ(typed_text, "ab\r\n" + HelpText());
  EXPECT_EQ(lines_after, lines_before + 1) << "Enter made a new line";
  EXPECT_TRUE(open_after_enter) << "Enter closes nothing";

  std::string next_opening;
  WhileOpen([&](THelpForm& dialog) { next_opening = TextOf(dialog.Memo1.Handle()); });
  EXPECT_EQ(next_opening, HelpText());
}

TEST_F(HelpDialogTest, TheCloseCommandsCloseIt) {
  // SC_CLOSE is the command Windows sends when the close button is clicked. Both messages are
  // posted, so the step that posts them returns before the dialog handles them.
  const struct {
    const char* what;
    std::function<void(HWND)> close;
  } closers[] = {
      {"the close button", [](HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"WM_CLOSE", [](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }},
      {"Alt+F4", [](HWND) { dialog_test::PressAltF4(); }},
  };
  for (const auto& closer : closers) {
    SCOPED_TRACE(closer.what);
    // Each round opens a new dialog and needs its own steps.
    Steps steps;
    steps.When(
        "the help dialog is active", [] { return Active(HelpDialog()); },
        [&] { closer.close(HelpDialog()->Handle()); });
    PressHelp(steps);
    EXPECT_EQ(HelpDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
  }
}

TEST_F(HelpDialogTest, EscapeClosesNothing) {
  // Stays false if Escape closes the dialog, because the second step, which sets it, needs an open
  // dialog whose text starts with "z".
  bool open_after_escape = false;
  Steps steps;
  steps
      .When(
          "the help dialog is active", [] { return Active(HelpDialog()); },
          [] {
            // With the caret at the start, the "z" becomes the first character, where the next
            // step looks for it.
            SendMessageA(HelpDialog()->Memo1.Handle(), EM_SETSEL, 0, 0);
            gui_test::SendKey(VK_ESCAPE);
            Type("Z");  // arrives once Escape has been dealt with
          })
      .When(
          "the key after Escape has arrived",
          [] { return HelpDialog() && TextOf(HelpDialog()->Memo1.Handle())[0] == 'z'; },
          [&] {
            open_after_escape = HelpDialog()->Visible();
            PostMessageA(HelpDialog()->Handle(), WM_CLOSE, 0, 0);
          });
  PressHelp(steps);
  EXPECT_TRUE(open_after_escape) << "Escape closed the dialog";
  EXPECT_EQ(HelpDialog(), nullptr) << "the close command closes it";
}

TEST_F(HelpDialogTest, ScreenshotIsKept) {
  std::string shot;
  WhileOpen([&shot](THelpForm&) { shot = gui_test::TakeScreenshot("help_dialog"); });
  // Ends the test when there is no picture, since the size check needs the name of one.
  ASSERT_NE(shot, "") << "no screenshot";
  EXPECT_GT(gui_test::ShotSize(shot), 1000) << "an empty screen would compress to almost nothing";
}
