// Printer choice, device contexts and measurement over GDI.
#include "Printer.h"

#include <algorithm>

#include "SysUtils.h"

namespace {

// A4 leaves the switch and shares the final return, so a value outside the enumeration also
// becomes A4.
short PaperCode(PaperSize paper) {
  switch (paper) {
    case PaperSize::A3:
      return DMPAPER_A3;
    case PaperSize::A5:
      return DMPAPER_A5;
    case PaperSize::B5:
      return DMPAPER_B5;
    case PaperSize::Letter:
      return DMPAPER_LETTER;
    case PaperSize::Legal:
      return DMPAPER_LEGAL;
    case PaperSize::A4:
      break;
  }
  return DMPAPER_A4;
}

// Puts the thread's last error code into the message, so it must be reached before another system
// call replaces that code.
[[noreturn]] void Fail(const std::string& what, const std::string& printer) {
  throw Exception("Printer \"" + printer + "\": " + what + " failed (error " +
                  std::to_string(GetLastError()) + ")");
}

// Answers with an empty handle instead of raising, for an empty name as well as for a printer that
// cannot be opened. ChoosePrinter relies on this to go on to the default printer.
PrinterHandle OpenNamedPrinter(const std::string& name) {
  HANDLE h = nullptr;
  if (name.empty() || !OpenPrinterA(const_cast<char*>(name.c_str()), &h, nullptr)) {
    return PrinterHandle();
  }
  return PrinterHandle(h);
}

// The first call passes no buffer and only learns the size needed, the second fills the buffer. A
// size still at 0 means there is no default.
std::string DefaultPrinterName() {
  DWORD size = 0;
  GetDefaultPrinterA(nullptr, &size);
  if (size == 0) {
    throw Exception("There is no default printer");
  }
  std::string name(size, '\0');
  if (!GetDefaultPrinterA(&name[0], &size)) {
    throw Exception("There is no default printer");
  }
  // The size counts the closing zero: a name of 5 characters arrives in a buffer of 6. It is cut
  // off here so that it does not become part of the string.
  name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
  return name;
}

}  // namespace

PrinterSetup ChoosePrinter(const std::string& wanted, PaperSize paper, Orientation orientation) {
  PrinterSetup setup;
  PrinterHandle printer = OpenNamedPrinter(wanted);
  if (printer) {
    setup.name = wanted;
  } else {
    setup.name = DefaultPrinterName();
    printer = OpenNamedPrinter(setup.name);
    if (!printer) {
      Fail("OpenPrinter", setup.name);
    }
  }
  char* name = const_cast<char*>(setup.name.c_str());
  // With mode 0 the call returns the bytes needed, which include the driver's private data behind
  // the DEVMODEA. An error is negative, hence the signed comparison below.
  const LONG size = DocumentPropertiesA(nullptr, printer.get(), name, nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODEA))) {
    Fail("DocumentProperties", setup.name);
  }
  setup.devmode.assign(static_cast<size_t>(size), 0);
  auto* dm = reinterpret_cast<DEVMODEA*>(setup.devmode.data());
  if (DocumentPropertiesA(nullptr, printer.get(), name, dm, nullptr, DM_OUT_BUFFER) != IDOK) {
    Fail("DocumentProperties", setup.name);
  }
  // The driver heeds only members whose bit is set. The length and width bits are cleared because
  // they would override dmPaperSize.
  dm->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_COPIES;
  dm->dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COLLATE);
  dm->dmPaperSize = PaperCode(paper);
  dm->dmOrientation =
      orientation == Orientation::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // Copies are printed page by page by the component itself.
  dm->dmCopies = 1;
  // The same buffer is input and output: the driver merges the changed members with its own
  // settings and writes back a consistent result.
  if (DocumentPropertiesA(nullptr, printer.get(), name, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER) !=
      IDOK) {
    Fail("DocumentProperties", setup.name);
  }
  return setup;
}

// An information context answers queries but cannot draw, which is enough for the layout in
// PrepareReport.
DcHandle CreatePrinterIC(const PrinterSetup& printer) {
  DcHandle dc(CreateICA("WINSPOOL", printer.name.c_str(), nullptr, printer.DevMode()));
  if (!dc) {
    Fail("CreateIC", printer.name);
  }
  return dc;
}

DcHandle CreatePrinterDC(const PrinterSetup& printer) {
  DcHandle dc(CreateDCA("WINSPOOL", printer.name.c_str(), nullptr, printer.DevMode()));
  if (!dc) {
    Fail("CreateDC", printer.name);
  }
  return dc;
}

PageMetrics MetricsOf(HDC dc) {
  PageMetrics m;
  m.dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
  m.dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
  m.paper_width = GetDeviceCaps(dc, PHYSICALWIDTH);
  m.paper_height = GetDeviceCaps(dc, PHYSICALHEIGHT);
  m.printable_left = GetDeviceCaps(dc, PHYSICALOFFSETX);
  m.printable_top = GetDeviceCaps(dc, PHYSICALOFFSETY);
  m.printable_width = GetDeviceCaps(dc, HORZRES);
  m.printable_height = GetDeviceCaps(dc, VERTRES);
  // A device that reports no physical page is treated as if its printable area were the whole
  // sheet.
  if (m.paper_width <= 0 || m.paper_height <= 0) {
    m.paper_width = m.printable_width;
    m.paper_height = m.printable_height;
  }
  return m;
}

FontHandle CreateReportFont(const std::string& name, int height) {
  LOGFONTA lf = {};
  // A negative height asks for the em height, a positive one would mean the cell height with its
  // internal leading.
  lf.lfHeight = -height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  lstrcpynA(lf.lfFaceName, name.c_str(), LF_FACESIZE);
  FontHandle font(CreateFontIndirectA(&lf));
  if (!font) {
    throw Exception("Cannot create the font \"" + name + "\"");
  }
  return font;
}

// Runs before font_ is destroyed, since a font still selected in a device context cannot be
// deleted. The context must therefore outlive the measurer.
GdiMeasurer::~GdiMeasurer() {
  if (old_font_) {
    SelectObject(dc_, old_font_);
  }
}

void GdiMeasurer::SetFontHeight(int height) {
  FontHandle font = CreateReportFont(font_name_, height);
  // The new font is selected before font_ gives up the earlier one. Only the first call keeps what
  // was selected before, because later calls would find the measurer's own font there.
  HGDIOBJ previous = SelectObject(dc_, font.get());
  if (!old_font_) {
    old_font_ = previous;
  }
  font_ = std::move(font);
  // 0 stands for no common width. If all 256 characters are 50 wide the result is 50, if one of
  // them is 51 it stays 0.
  fixed_advance_ = 0;
  INT widths[256];
  TEXTMETRICA tm = {};
  // An overhang (of a bold or italic made up by the system) widens a text
  // beyond the sum of its characters.
  if (GetCharWidth32A(dc_, 0, 255, widths) && GetTextMetricsA(dc_, &tm) && tm.tmOverhang == 0 &&
      std::all_of(widths, widths + 256, [&](INT w) { return w == widths[0]; })) {
    fixed_advance_ = std::max(0, static_cast<int>(widths[0]));
  }
}

int GdiMeasurer::LineHeight() {
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc_, &tm);
  return tm.tmHeight + tm.tmExternalLeading;
}

int GdiMeasurer::Width(const char* text, int length) {
  SIZE size = {};
  if (length > 0) {
    GetTextExtentPoint32A(dc_, text, length, &size);
  }
  return size.cx;
}

int GdiMeasurer::FitCount(const char* text, int length, int width) {
  if (length <= 0) {
    return 0;
  }
  int fit = 0;
  SIZE size = {};
  // Counts the leading characters whose total extent stays within `width`. A failed measurement
  // answers 1, so a caller stepping by the result still moves on.
  if (!GetTextExtentExPointA(dc_, text, length, width, &fit, nullptr, &size)) {
    return 1;
  }
  return std::max(0, std::min(fit, length));
}
