// The main window as the user sees it when it is shown: its frame, the
// placement, texts and look of every control, read back through Windows, and
// a screenshot kept for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "Main.h"
#include "SysUtils.h"

using gui_test::ChildRect;
using gui_test::ClassOf;
using gui_test::ClientRect;
using gui_test::Describe;
using gui_test::FrameCentre;
using gui_test::Placement;
using gui_test::TextOf;

namespace {

// The main form, shown and active, kept from going to the tray so that it
// stays on the screen.
class ShownMainForm : public ::testing::Test {
 protected:
  // The handler has to be in place before Show, since the form may be activated during that call.
  // If the wait fails, the assertion ends SetUp, the test body is skipped and TearDown still
  // deletes the form, so a test body that runs can rely on window_.
  void SetUp() override {
    form_ = new TMainForm(&application_);
    form_->SetCaption(KelmarCaption);
    // Takes the place of whatever handler the form had for this event and only counts, which is
    // what the wait below looks at.
    form_->OnActivate = [this](TObject*) { ++activations_; };
    form_->Show();
    ASSERT_TRUE(gui_test::PumpUntil([this] { return activations_ > 0; }))
        << "the form was never activated";
    window_ = form_->Handle();
    UpdateWindow(window_);
  }
  // The form goes first; application_, its owner, is a member and lives until the fixture itself
  // is destroyed.
  void TearDown() override { delete form_; }

  HWND Control(const TControl& control) const { return control.Handle(); }

  COLORREF PixelAt(int x, int y) const { return gui_test::PixelAt(window_, x, y); }

  TApplication application_;
  TMainForm* form_ = nullptr;
  HWND window_ = nullptr;
  int activations_ = 0;
};

}  // namespace

TEST_F(ShownMainForm, FrameIsSingleWithSystemMenuOnlyAndCentred) {
  const LONG style = GetWindowLongA(window_, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Comparing with the whole mask keeps
  // a window that has only a border from passing.
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  EXPECT_FALSE(style & WS_THICKFRAME) << "not resizable";
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);

  const RECT client = ClientRect(window_);
  EXPECT_EQ(client.right, 279);
  EXPECT_EQ(client.bottom, 143);

  const POINT centre = FrameCentre(window_);
  // One pixel of tolerance, because halving an odd screen or frame size has to round one way or
  // the other.
  EXPECT_NEAR(centre.x, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR(centre.y, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

  EXPECT_EQ(TextOf(window_), KelmarCaption);
  EXPECT_EQ(GetWindow(window_, GW_OWNER), application_.Handle())
      << "the application window owns the form and carries the task-bar button";
  // The point lies below bbExit, whose last row is 136, and above the client area's end at 143, so
  // no button covers it.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), PixelAt(200, 140)) << "button-face background";
}

TEST_F(ShownMainForm, ControlsSitWhereTheLayoutPutsThemWithTheirTexts) {
  // Rectangles are left, top, right, bottom in the form's client coordinates, with right and
  // bottom just outside the control: bbHelp is 273 - 112 = 161 wide and 33 - 8 = 25 high.
  const Placement placements[] = {
      {"bbHelp", "Button", {112, 8, 273, 33}, "Справка"},
      {"bbSet", "Button", {112, 40, 273, 65}, "Настройка"},
      {"bbGoTray", "Button", {112, 72, 273, 97}, "Свернуть"},
      {"bbExit", "Button", {112, 112, 273, 137}, "Выход"},
      {"SpeedButton1", "TSpeedButton", {16, 16, 33, 33}, ""},
      {"Label6", "Static", {12, 56, 101, 69}, "Vorta v1.0"},
      {"Label8", "Static", {12, 72, 101, 85}, "от 18.12.2026"},
      {"Label9", "Static", {12, 88, 101, 101}, "Модуль печати"},
      {"Label10", "Static", {12, 104, 101, 117}, "для Kelmar"},
      {"Label11", "Static", {12, 120, 101, 133}, "(c) 2026"},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    TControl* control = gui_test::ControlNamed(*form_, p.name);
    ASSERT_NE(control, nullptr);
    HWND child = Control(*control);
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(GetParent(child), window_);
    EXPECT_EQ(ClassOf(child), p.window_class);
    EXPECT_EQ(Describe(ChildRect(child)), Describe(p.rect));
    EXPECT_EQ(TextOf(child), p.text);
    EXPECT_TRUE(IsWindowVisible(child));
    if (std::string(p.window_class) == "Static") {
      // The static types are numbers within the mask, not separate flags, so the masked value is
      // compared as a whole. SS_ICON is 3 and would pass a plain test for the bit of SS_CENTER,
      // which is 1.
      EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK, SS_CENTER) << "text centred";
      const std::optional<LOGFONTA> face = gui_test::FontOf(child);
      ASSERT_TRUE(face);
      EXPECT_STREQ(face->lfFaceName, "MS Sans Serif");
      // A negative height asks for the height of the characters without internal leading: 8 * 96 /
      // 72 = 10.67, rounded to 11.
      EXPECT_EQ(face->lfHeight, -11) << "8 points at 96 dpi";
      // Comparing the two conditions checks both directions: Label6 has to be bold and each other
      // label must not be.
      EXPECT_EQ(face->lfWeight >= FW_BOLD, std::string(p.name) == "Label6") << "only Label6 bold";
    }
  }
}

TEST_F(ShownMainForm, TabOrderAndFocus) {
  EXPECT_EQ(GetFocus(), Control(form_->bbGoTray)) << "the active control has the focus";
  // bbHelp stands at both ends so that the last pair, bbExit to bbHelp, checks that the order
  // wraps round. Five entries give four pairs.
  const TControl* order[] = {&form_->bbHelp, &form_->bbSet, &form_->bbGoTray, &form_->bbExit,
                             &form_->bbHelp};
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_EQ(GetNextDlgTabItem(window_, Control(*order[i]), FALSE), Control(*order[i + 1]))
        << "after " << order[i]->Name();
  }
}

TEST_F(ShownMainForm, ArrowKeysMoveTheFocusOnlyAlongTheButtons) {
  // Off the buttons, on a label, Enter would press nothing.
  gui_test::PressRecorder buttons;
  buttons.Watch({&form_->bbHelp, &form_->bbSet, &form_->bbGoTray, &form_->bbExit});
  const struct {
    const TButton& from;
    gui_test::NamedKey key;
    const char* to;
  } moves[] = {
      {form_->bbHelp, gui_test::kDown, "bbSet"},
      {form_->bbSet, gui_test::kDown, "bbGoTray"},
      {form_->bbGoTray, gui_test::kRight, "bbExit"},
      // The labels come after the last button and before the first.
      {form_->bbExit, gui_test::kDown, "bbExit"},
      {form_->bbExit, gui_test::kRight, "bbExit"},
      {form_->bbExit, gui_test::kUp, "bbGoTray"},
      {form_->bbSet, gui_test::kLeft, "bbHelp"},
      {form_->bbHelp, gui_test::kUp, "bbHelp"},
      {form_->bbHelp, gui_test::kLeft, "bbHelp"},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.key.name + (" from " + move.from.Name()));
    // Each move starts from a focus set by hand, so a failed row does not shift the ones after it.
    // The arrow key moves the focus, and Enter then shows where it went through the name of the
    // button it presses.
    SetFocus(Control(move.from));
    buttons.pressed.clear();
    gui_test::SendKey(move.key.code);
    gui_test::SendKey(VK_RETURN);
    ASSERT_TRUE(gui_test::PumpUntil([&] { return !buttons.pressed.empty(); }))
        << "Enter pressed nothing: the focus left the buttons";
    // The whole list is compared, so a second press or a press of another button fails as well.
    EXPECT_EQ(buttons.pressed, std::vector<std::string>{move.to});
  }
}

TEST_F(ShownMainForm, BackFromTheTrayTheFocusIsOnGoToTrayAndEnterSendsItBack) {
  // Set by hand for this test and cleared at its end, because TearDown destroys the window and the
  // global would otherwise keep naming it in later tests.
  MainWindowHandle = window_;
  form_->bbGoTray.Click();
  ASSERT_FALSE(IsWindowVisible(window_)) << "in the tray";
  // Each round needs the window hidden when it starts: the click above sees to it for Enter, and
  // the end of the Enter round for Space.
  for (WORD key : {WORD{VK_RETURN}, WORD{VK_SPACE}}) {
    SCOPED_TRACE(key == VK_RETURN ? "then Enter" : "then Space");
    // The shell's left click on the icon.
    PostMessageA(window_, TrayCallbackMessage, TrayIconId, WM_LBUTTONDOWN);
    // The message is only posted, so nothing happens until the pump delivers it. The wait is for
    // the focus, not just for a visible window, because the key sent next goes to the control that
    // has the focus.
    ASSERT_TRUE(gui_test::PumpUntil([this] { return GetFocus() == Control(form_->bbGoTray); }))
        << "the focus is on " << gui_test::ClassOf(GetFocus()) << " \""
        << gui_test::TextOf(GetFocus()) << "\"";
    EXPECT_TRUE(IsWindowVisible(window_));
    gui_test::SendKey(key);
    EXPECT_TRUE(gui_test::PumpUntil([this] { return !IsWindowVisible(window_); }))
        << "the key sent the window to the tray";
  }
  // No icon is left in the session's tray.
  form_->SetTrayIcon(window_, TrayIconId, TrayCallbackMessage, KelmarCaption, false);
  MainWindowHandle = nullptr;
}

TEST_F(ShownMainForm, SpeedButtonIsFlatDisabledAndCannotBeClicked) {
  HWND button = Control(form_->SpeedButton1);
  EXPECT_FALSE(IsWindowEnabled(button));
  int clicks = 0;
  form_->SpeedButton1.OnClick = [&clicks](TObject*) { ++clicks; };
  HWND focus = GetFocus();
  // The button is 17 pixels square, so 8, 8 is its middle.
  gui_test::ClickAt(button, 8, 8);
  // A click that must not arrive gives nothing to wait for, so messages are pumped for a fixed
  // time before the count is read.
  gui_test::PumpFor(300);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(GetFocus(), focus);
  // Flat and with nothing to show: only the face colour, no edge.
  for (POINT p : {POINT{16, 16}, POINT{32, 32}, POINT{24, 24}, POINT{16, 32}}) {
    // The button covers 16 to 32 in both directions, so the points are three of its corners, where
    // an edge would show, and its middle.
    EXPECT_EQ(PixelAt(p.x, p.y), GetSysColor(COLOR_BTNFACE)) << p.x << "," << p.y;
  }
}

TEST_F(ShownMainForm, BevelsAndIconAreDrawn) {
  // The expected colours come from the system, so the test holds under another colour scheme. Only
  // the two samples from within the picture have fixed values.
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Sample {
    int x, y;
    COLORREF colour;
    const char* what;
  };
  // Points in Image1 are written as its top left corner, 39, 18, plus an offset: the lamp is at 39
  // + 25, 18 + 13, which is 64, 31. A bevel is known by its two tones, so Bevel2 is sampled on two
  // neighbouring rows, 104 and 105.
  const Sample samples[] = {
      {50, 8, shadow, "Bevel1 top"},
      {8, 70, shadow, "Bevel1 left"},
      {50, 136, highlight, "Bevel1 bottom"},
      {104, 70, highlight, "Bevel1 right"},
      {50, 9, face, "inside Bevel1"},
      {190, 104, shadow, "Bevel2 line"},
      {190, 105, highlight, "Bevel2 line, lower half"},
      {190, 107, face, "below Bevel2's line"},
      {39, 18, face, "Image1's transparent corner"},
      {39 + 4, 18 + 15, RGB(168, 168, 176), "Image1: the printer's body"},
      {39 + 25, 18 + 13, RGB(0, 200, 64), "Image1: the printer's lamp"},
  };
  for (const Sample& s : samples) {
    EXPECT_EQ(PixelAt(s.x, s.y), s.colour) << s.what << " at " << s.x << "," << s.y;
  }
}

TEST_F(ShownMainForm, ScreenshotIsKept) {
  const std::string shot = gui_test::TakeScreenshot("mainform");
  // Has to stop the test, as without a name there is no file to measure.
  ASSERT_NE(shot, "") << "no screenshot";
  EXPECT_GT(gui_test::ShotSize(shot), 1000) << "an empty screen would compress to almost nothing";
}
