// The settings dialog as "Настройка" opens it: its frame, the placement,
// texts and look of its controls read back through Windows, the keyboard,
// and a screenshot kept for a person to look at.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "GuiTestSupport.h"
#include "MainWindowFixture.h"

using dialog_test::Steps;
using gui_test::ChildRect;
using gui_test::ClassOf;
using gui_test::ClientRect;
using gui_test::Describe;
using gui_test::FrameCentre;
using gui_test::PixelAt;
using gui_test::Placement;
using gui_test::TextOf;

namespace {

// The tests look at the dialog from inside steps, while it runs modally. Those that only read go
// through WhileOpen; those that need several rounds of input queue their own steps.
class SettingsDialogTest : public MainWindowTest {
 protected:
  // Opens the dialog on InputPath `folder`, runs `look` once it is active and
  // painted, then closes it with "Закрыть".
  void WhileOpen(const std::string& folder, std::function<void(TSetsForm&)> look) {
    SetInputPath(folder);
    // Lets the second step wait until the look is complete before it presses the button that
    // closes the dialog.
    bool looked = false;
    Steps steps;
    steps
        .When(
            "the settings dialog is active", [] { return Active(SetsDialog()); },
            [&] {
              // Paints at once, so that pixel readings in `look` do not meet a half-drawn window.
              dialog_test::PaintNow(SetsDialog()->Handle());
              // A failed ASSERT inside `look` returns only from `look`. The flag is still set and
              // the dialog still closes, so the test does not hang.
              look(*SetsDialog());
              looked = true;
            })
        .When(
            "the look has been taken", [&] { return looked && SetsDialog(); },
            [] { dialog_test::PressButton(SetsDialog()->bbCancel); });
    PressSettings(steps);
    EXPECT_EQ(SetsDialog(), nullptr) << "closed";
  }
};

// The tip window that the dialog's speed button registered with.
HWND TipWindowOf(HWND dialog) {
  HWND tip = nullptr;
  // Each search goes on after the window found before, so the loop walks through the top-level tip
  // windows one by one. Others on the desktop may belong to other programs, hence the check of the
  // owner.
  while ((tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr))) {
    if (GetWindow(tip, GW_OWNER) == dialog) {
      return tip;
    }
  }
  return nullptr;
}

}  // namespace

TEST_F(SettingsDialogTest, DialogFrameCentredOverADisabledMainWindow) {
  WhileOpen("C:\\windows\\", [this](TSetsForm& dialog) {
    HWND window = dialog.Handle();
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    // WS_CAPTION is made of two bits, one of which is WS_BORDER. Comparing with the whole mask
    // keeps a plain border from passing as a caption.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU) << "the close button";
    // Fails if even one of the three is set: no sizing, no minimizing, no maximizing.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(TextOf(window), " ");

    const RECT client = ClientRect(window);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 615);
    EXPECT_EQ(client.bottom, 141);
    const POINT centre = FrameCentre(window);
    EXPECT_NEAR(centre.x, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR(centre.y, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    EXPECT_EQ(GetWindow(window, GW_OWNER), application_.Handle());
    EXPECT_FALSE(IsWindowEnabled(form_->Handle())) << "the main window takes no input";
    // A spot below the bevel, whose bottom edge is at 104, and left of the first button at 408, so
    // nothing covers the background.
    EXPECT_EQ(PixelAt(window, 300, 130), GetSysColor(COLOR_BTNFACE)) << "button-face background";
  });
  EXPECT_TRUE(IsWindowEnabled(form_->Handle()));
}

TEST_F(SettingsDialogTest, ControlsSitWhereTheLayoutPutsThemWithTheirTexts) {
  WhileOpen("C:\\windows\\", [](TSetsForm& dialog) {
    // Rectangles are left, top, right, bottom in the dialog's client area. The panel ends at 569
    // and the speed button starts at 568, so they share one column.
    const Placement placements[] = {
        {"SpeedButton1", "TSpeedButton", {568, 48, 591, 70}, ""},
        {"PathPanel", "TPanel", {24, 48, 569, 70}, "C:\\windows\\"},
        {"bbSave", "Button", {408, 112, 505, 137}, "Сохранить"},
        {"bbCancel", "Button", {512, 112, 609, 137}, "Закрыть"},
    };
    for (const Placement& p : placements) {
      SCOPED_TRACE(p.name);
      TControl* control = gui_test::ControlNamed(dialog, p.name);
      // Without the control the lines below would use a null pointer; leaving the lambda still
      // lets WhileOpen close the dialog.
      ASSERT_NE(control, nullptr);
      HWND child = control->Handle();
      ASSERT_TRUE(IsWindow(child));
      EXPECT_EQ(GetParent(child), dialog.Handle());
      EXPECT_EQ(ClassOf(child), p.window_class);
      EXPECT_EQ(Describe(ChildRect(child)), Describe(p.rect));
      EXPECT_EQ(TextOf(child), p.text);
      EXPECT_TRUE(IsWindowVisible(child));
      EXPECT_TRUE(IsWindowEnabled(child));
      const std::optional<LOGFONTA> face = gui_test::FontOf(child);
      ASSERT_TRUE(face);
      EXPECT_STREQ(face->lfFaceName, "MS Sans Serif");
      // 8 * 96 / 72 is 10.67, rounded to 11; the minus sign means the height of the characters
      // without internal leading.
      EXPECT_EQ(face->lfHeight, -11) << "8 points at 96 dpi";
      EXPECT_LT(face->lfWeight, FW_BOLD);
    }
  });
}

TEST_F(SettingsDialogTest, TheLabelShowsItsWholeTextOnOneLine) {
  WhileOpen("C:\\windows\\", [](TSetsForm& dialog) {
    HWND label = dialog.Label1.Handle();
    const std::string text = "Укажите папку в которой находится KELMAR.EXE";
    EXPECT_EQ(TextOf(label), text);
    EXPECT_EQ(GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
    HDC dc = GetDC(label);
    // A fresh device context holds the system font, so the label's own has to be selected or the
    // measured width would belong to another face. The old one is put back before the release.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // 256 wide in MS Sans Serif itself; as wide as the text in the face drawn.
    const RECT r = ChildRect(label);
    EXPECT_EQ(r.left, 24);
    EXPECT_EQ(r.top, 24);
    // The width is compared with a measurement and not a fixed number, since Windows may draw the
    // text in a substitute face.
    EXPECT_EQ(r.right - r.left, size.cx);
    EXPECT_EQ(r.bottom - r.top, 13);
    EXPECT_LT(r.right, 568) << "clear of the speed button";
  });
}

TEST_F(SettingsDialogTest, OnlyTheTwoButtonsAreTabStopsAndOnlyTheSpeedButtonHasATip) {
  WhileOpen("C:\\windows\\", [](TSetsForm& dialog) {
    // Expected tab stops. Labels, the panel and the speed button must stay out, or Tab and the
    // arrow keys could reach them.
    const struct {
      const TControl* control;
      bool tab_stop;
    } controls[] = {{&dialog.PathPanel, false},
                    {&dialog.bbSave, true},
                    {&dialog.bbCancel, true},
                    {&dialog.SpeedButton1, false},
                    {&dialog.Label1, false}};
    for (const auto& c : controls) {
      EXPECT_EQ((GetWindowLongA(c.control->Handle(), GWL_STYLE) & WS_TABSTOP) != 0, c.tab_stop)
          << c.control->Name();
    }
    for (const TBitBtn* button : {&dialog.bbSave, &dialog.bbCancel}) {
      // The button type is a number in the low bits, not a flag, so it is masked out and compared
      // whole.
      EXPECT_EQ(GetWindowLongA(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW)
          << button->Name() << " draws its image";
    }
    EXPECT_TRUE(dialog.SpeedButton1.Flat());

    HWND tip = TipWindowOf(dialog.Handle());
    ASSERT_NE(tip, nullptr) << "no tip window for the dialog";
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1) << "the only control with a tip";
    char text[80] = "";
    TOOLINFOA tool{};
    // The size of the older structure, which both old and new common controls accept; the older
    // ones reject the full size.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = dialog.Handle();
    // The tool is looked up by the pair of owner window and id, and the id here is the button's
    // window handle.
    tool.uId = reinterpret_cast<UINT_PTR>(dialog.SpeedButton1.Handle());
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "Сменить каталог");
  });
}

TEST_F(SettingsDialogTest, FocusStartsOnSaveTabGoesRoundTheButtonsEscapeClosesNothing) {
  SetInputPath("C:\\windows\\");
  std::vector<std::string> focus;
  // Records names instead of handles, so a failed comparison shows where the focus went. It needs
  // an open dialog.
  auto note_focus = [&focus] {
    TSetsForm* dialog = SetsDialog();
    HWND now = GetFocus();
    focus.push_back(now == dialog->bbSave.Handle()     ? "bbSave"
                    : now == dialog->bbCancel.Handle() ? "bbCancel"
                                                       : "elsewhere");
  };
  Steps steps;
  steps
      .When(
          "the settings dialog is active", [] { return Active(SetsDialog()); },
          [&] {
            note_focus();
            // Escape goes ahead of Tab. Once Tab has moved the focus, Escape has been handled too,
            // and a dialog it had closed would not get that far.
            gui_test::SendKey(VK_ESCAPE);
            gui_test::SendKey(VK_TAB);
          })
      .When(
          "the focus has moved", [] { return GetFocus() != SetsDialog()->bbSave.Handle(); },
          [&] {
            // The steps wait for the focus to leave a button without asking where it went; the
            // recorded name tells whether it was the right place.
            note_focus();
            gui_test::SendKey(VK_TAB);
          })
      .When(
          "the focus has moved back", [] { return GetFocus() != SetsDialog()->bbCancel.Handle(); },
          [&] {
            note_focus();
            EXPECT_NE(SetsDialog(), nullptr) << "Escape closed the dialog";
            dialog_test::PressButton(SetsDialog()->bbCancel);
          });
  PressSettings(steps);
  // The start on Save, one Tab to "Закрыть", and a second Tab back round to Save.
  EXPECT_EQ(focus, (std::vector<std::string>{"bbSave", "bbCancel", "bbSave"}));
  EXPECT_EQ(InputPath(), "C:\\windows\\");
}

TEST_F(SettingsDialogTest, ArrowKeysMoveTheFocusOnlyBetweenTheTwoButtons) {
  SetInputPath("C:\\windows\\");
  // On the panel, the label or the speed button, Enter would press nothing.
  gui_test::PressRecorder buttons;
  // Each move puts the focus on `from`, sends the key and then Enter; the button that Enter
  // presses shows where the focus ended up. When `to` equals `from`, the arrow must have left the
  // focus alone.
  const struct {
    const char* from_name;
    TBitBtn TSetsForm::*from;
    gui_test::NamedKey key;
    const char* to;
  } moves[] = {
      // The panel before "Сохранить" and the label after "Закрыть" are no
      // tab stops.
      {"bbSave", &TSetsForm::bbSave, gui_test::kUp, "bbSave"},
      {"bbSave", &TSetsForm::bbSave, gui_test::kLeft, "bbSave"},
      {"bbSave", &TSetsForm::bbSave, gui_test::kRight, "bbCancel"},
      {"bbCancel", &TSetsForm::bbCancel, gui_test::kDown, "bbCancel"},
      {"bbCancel", &TSetsForm::bbCancel, gui_test::kRight, "bbCancel"},
      {"bbCancel", &TSetsForm::bbCancel, gui_test::kUp, "bbSave"},
  };
  Steps steps;
  std::string waiting_for = "the settings dialog is active";
  // Builds the condition for a step: `count` presses recorded so far. The count is captured by
  // value, as the loop variable passed in keeps changing. Move 2, for example, starts only when
  // moves 0 and 1 have each pressed a button, so moves cannot overlap.
  auto pressed_before = [&buttons](size_t count) {
    return [&buttons, count] { return Active(SetsDialog()) && buttons.pressed.size() == count; };
  };
  // Watching starts inside the first step because the buttons do not exist before the dialog is
  // open.
  steps.When(waiting_for, pressed_before(0), [&] {
    buttons.Watch({&SetsDialog()->bbSave, &SetsDialog()->bbCancel});
  });
  waiting_for = "the buttons are watched";
  for (size_t i = 0; i < std::size(moves); ++i) {
    const auto& move = moves[i];
    // `move` refers into the array, not to a loop copy, so it is still valid when the step runs.
    steps.When(waiting_for, pressed_before(i), [&move] {
      // Sets the starting point explicitly, so one wrong move does not shift those after it.
      SetFocus((SetsDialog()->*move.from).Handle());
      gui_test::SendKey(move.key.code);
      gui_test::SendKey(VK_RETURN);
    });
    // Describes what the next step waits for, so its text names the move just queued.
    waiting_for =
        std::string("Enter pressing a button after ") + move.key.name + " from " + move.from_name;
  }
  // Runs once the last move has been recorded. The dialog is ended through its modal result, as
  // pressing a watched button would add to the record.
  steps.When(waiting_for, pressed_before(std::size(moves)),
             [] { SetsDialog()->SetModalResult(mrCancel); });
  PressSettings(steps);
  std::vector<std::string> expected;
  for (const auto& move : moves) {
    expected.push_back(move.to);
  }
  EXPECT_EQ(buttons.pressed, expected);
  EXPECT_EQ(InputPath(), "C:\\windows\\");
}

TEST_F(SettingsDialogTest, TheMouseOpensThePickerFromTheSpeedButtonWhichTakesNoFocus) {
  SetInputPath("C:\\windows\\");
  HWND focus_before = nullptr, focus_after = nullptr;
  bool picker_shown = false;
  Steps steps;
  steps
      .When(
          "the settings dialog is active", [] { return Active(SetsDialog()); },
          [&] {
            focus_before = GetFocus();
            // Near the middle of the button, which is 23 by 22 pixels.
            gui_test::ClickAt(SetsDialog()->SpeedButton1.Handle(), 11, 11);
          })
      .When(
          "the open-file dialog is shown",
          [] { return dialog_test::ShownOpenFileDialog() != nullptr; },
          [&] {
            picker_shown = true;
            dialog_test::CancelFileDialog(dialog_test::ShownOpenFileDialog());
          })
      .When(
          "the settings dialog is active again",
          [] { return !dialog_test::ShownOpenFileDialog() && Active(SetsDialog()); },
          [&] {
            // Read after the open-file dialog has gone, so it covers both the click and the return
            // from that dialog.
            focus_after = GetFocus();
            dialog_test::PressButton(SetsDialog()->bbCancel);
          });
  PressSettings(steps);
  EXPECT_TRUE(picker_shown);
  // Without this, two null handles would count as an unchanged focus.
  EXPECT_NE(focus_before, nullptr);
  EXPECT_EQ(focus_after, focus_before);
}

TEST_F(SettingsDialogTest, PanelBevelButtonImagesAndScreenshot) {
  WhileOpen("C:\\windows\\system32\\", [](TSetsForm& dialog) {
    HWND window = dialog.Handle();
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Dark top and left edges with light bottom and right ones make the frame look sunken. The
    // last point lies just inside the bottom edge and must have the plain background.
    const struct {
      int x, y;
      COLORREF colour;
      const char* what;
    } samples[] = {
        {300, 8, shadow, "Bevel1 top"},         {8, 90, shadow, "Bevel1 left"},
        {300, 104, highlight, "Bevel1 bottom"}, {608, 90, highlight, "Bevel1 right"},
        {300, 100, face, "inside Bevel1"},
    };
    for (const auto& s : samples) {
      EXPECT_EQ(PixelAt(window, s.x, s.y), s.colour) << s.what;
    }

    // The panel: a one-pixel lowered edge (its right-hand column lies under
    // the speed button), the path at its left on one line,
    // vertically centred.
    HWND panel = dialog.PathPanel.Handle();
    EXPECT_EQ(PixelAt(panel, 200, 0), shadow) << "panel top edge";
    EXPECT_EQ(PixelAt(panel, 0, 10), shadow) << "panel left edge";
    // The panel is 22 pixels high, so row 21 is its last.
    EXPECT_EQ(PixelAt(panel, 200, 21), highlight) << "panel bottom edge";
    EXPECT_EQ(PixelAt(panel, 200, 1), face) << "no inner bevel";
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // The limits start outside the panel, so the first text pixel replaces all four; if none is
    // found, `right` stays -1.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 545; ++x) {
        // Only pixels of the exact text colour count, so the bevel and any blended edges of
        // letters are left out.
        if (PixelAt(panel, x, y) == ink) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    ASSERT_GE(right, 0) << "no text drawn in the panel";
    EXPECT_LE(left, 6) << "left-aligned";
    EXPECT_LT(right, 200) << "left-aligned";
    EXPECT_LE(bottom - top, 12) << "one line";
    // The sum of the first and last row is twice the middle. For rows 0 to 21 a centred text gives
    // 21: rows 5 to 15 give 20, which passes, while rows 1 to 11 give 12 and fail.
    EXPECT_NEAR(top + bottom, 21, 3) << "centred vertically: text from " << top << " to " << bottom;

    // The images are recognised by counting pixels of one typical colour, with limits low enough
    // not to depend on the exact drawing.
    EXPECT_GT(dialog_test::CountColour(dialog.bbSave.Handle(), RGB(0, 0, 128)), 50)
        << "the diskette";
    EXPECT_GT(dialog_test::CountColour(dialog.bbCancel.Handle(), RGB(255, 0, 0)), 20)
        << "the red cross";
    EXPECT_GT(dialog_test::CountColour(dialog.SpeedButton1.Handle(), RGB(255, 255, 0)), 10)
        << "the folder tree, enabled";
    // The casts give the list one element type, since the controls are of different classes.
    for (const TControl* control : {static_cast<const TControl*>(&dialog.bbSave),
                                    static_cast<const TControl*>(&dialog.bbCancel),
                                    static_cast<const TControl*>(&dialog.SpeedButton1)}) {
      EXPECT_EQ(dialog_test::CountColour(control->Handle(), RGB(255, 0, 255)), 0)
          << control->Name() << ": the image's background is left out";
    }

    const std::string shot = gui_test::TakeScreenshot("settings_dialog");
    // An empty name means the shot failed, and there would be no file to measure.
    ASSERT_NE(shot, "") << "no screenshot";
    EXPECT_GT(gui_test::ShotSize(shot), 1000) << "an empty screen would compress to almost nothing";
  });
}
